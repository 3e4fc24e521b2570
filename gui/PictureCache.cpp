/*
 * Keeps decoded pictures as raw RGBA pixels in one file, so that a later run can take them from
 * there. Constructing the cache takes the file whole or not at all; Find and Add then work on the
 * map in memory, and SaveIfChanged writes the whole map back once something was added. An entry is
 * found by resource and size and must also match the caller's source value, while the file as a
 * whole is tied to one reader key. PictureOfBitmap and BitmapOfPicture convert between wx bitmaps
 * and the stored form.
 */
#include "gui/PictureCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__unix__) || defined(__APPLE__)
#include <dlfcn.h>
#endif
#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/rawbmp.h>
#include <wx/thread.h>
#include <wx/version.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/FileCopy.h"
#include "platform/FileHandle.h"
#include "platform/Folders.h"

namespace {

constexpr char kMagic[8] = {'M', 'I', 'R', 'E', 'L', 'P', 'I', 'C'};
constexpr uint32_t kFormat = 1;
// Magic, format, entry count, reader key and body hash, 32 bytes in all; Encode and Read must keep
// to this order.
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8;
constexpr size_t kEntryHeadBytes = 4 + 4 + 8 + 4 + 4;
constexpr int kMostSide = 4096;
constexpr size_t kMostFileBytes = size_t{64} << 20;

template <typename T>
void Put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// Reads a T at `at` when it fits; moves past it.
template <typename T>
bool Take(std::string_view in, size_t& at, T& value) {
    // Compares what is left rather than adding to `at`, so the test cannot overflow; `at` never
    // passes the end.
    if (in.size() - at < sizeof(T)) return false;
    std::memcpy(&value, in.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the bytes, hence the loop; a result of 0 counts as
        // failure, or the loop might never end.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The bytes of the file at path when it is a regular file of at most `most` bytes; false for
// anything else, unread: a missing file, a folder, a pipe (whose open and reads wait for a
// writer) or a device (which may never end), and a file larger than any this code writes.
bool ReadRegularFile(const std::string& path, size_t most, std::string& bytes) {
    bytes.clear();
    // O_NONBLOCK lets the open of a pipe return at once. The checks then use fstat on the open
    // descriptor, so they hold for the very file that is read.
    plat::FileHandle in(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!in || fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > most)
        return false;
    // A byte more than it holds, so that a file grown since is seen as such.
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t used = 0;
    while (used < bytes.size()) {
        const ssize_t n = read(in.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    // Cuts the buffer to what was really read. A file that grew past the limit still comes out one
    // byte over it, which Read refuses.
    bytes.resize(used);
    return true;
}

}  // namespace

CachedPicture PictureOfBitmap(const wxBitmap& bitmap) {
    CachedPicture picture;
    wxBitmap shared = bitmap;  // the pixel data wants a bitmap it may change; this one it reads
    wxAlphaPixelData data(shared);
    if (!data) return picture;
    picture.width = data.GetWidth();
    picture.height = data.GetHeight();
    picture.pixels.reserve(size_t(picture.width) * size_t(picture.height) * 4);
    wxAlphaPixelData::Iterator p(data);
    for (int y = 0; y < picture.height; ++y) {
        // Each row is entered by its own MoveTo, since a row in memory may be longer than its
        // visible pixels.
        p.MoveTo(data, 0, y);
        for (int x = 0; x < picture.width; ++x, ++p)
            picture.pixels.insert(picture.pixels.end(), {p.Red(), p.Green(), p.Blue(), p.Alpha()});
    }
    return picture;
}

wxBitmap BitmapOfPicture(const CachedPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != size_t(picture.width) * size_t(picture.height) * 4)
        return wxBitmap();
    wxBitmap bitmap(wxSize(picture.width, picture.height), 32);
    wxAlphaPixelData data(bitmap);
    if (!data) return wxBitmap();
    wxAlphaPixelData::Iterator p(data);
    const uint8_t* src = picture.pixels.data();
    for (int y = 0; y < picture.height; ++y) {
        p.MoveTo(data, 0, y);
        for (int x = 0; x < picture.width; ++x, ++p, src += 4) {
            p.Red() = src[0];
            p.Green() = src[1];
            p.Blue() = src[2];
            p.Alpha() = src[3];
        }
    }
    return bitmap;
}

// Mixes eight bytes at a time, then the rest padded with zeros: 20 bytes give two words and a tail
// of four. The length goes into the start value, so that inputs differing only in zero bytes at
// the end start differently. Changing any step makes Read refuse the files already kept.
uint64_t PictureHash(std::string_view bytes, uint64_t seed) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    uint64_t h = seed ^ (bytes.size() * kMul);
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * kMul;
        h ^= h >> 32;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    h = (h ^ tail) * kMul;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

CPictureCache::CPictureCache(std::string path, uint64_t reader)
    : path_(std::move(path)), reader_(reader) {
    Read();
}

void CPictureCache::Read() {
    if (path_.empty()) return;
    std::string bytes;
    if (!ReadRegularFile(path_, kMostFileBytes, bytes) || bytes.size() < kHeaderBytes ||
        bytes.size() > kMostFileBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return;
    const std::string_view in(bytes);
    size_t at = sizeof kMagic;
    uint32_t format = 0, count = 0;
    uint64_t reader = 0, hash = 0;
    // The results can be ignored because the length was checked against kHeaderBytes above.
    // Afterwards `at` stands at the body, which is what the hash covers.
    Take(in, at, format), Take(in, at, count), Take(in, at, reader), Take(in, at, hash);
    if (format != kFormat || reader != reader_ || hash != PictureHash(in.substr(at))) return;
    std::map<std::pair<int, int>, Entry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t resource = 0, size = 0, width = 0, height = 0;
        uint64_t source = 0;
        if (!Take(in, at, resource) || !Take(in, at, size) || !Take(in, at, source) ||
            !Take(in, at, width) || !Take(in, at, height))
            return;
        // With both sides at most 4096 the product below is at most 67,108,864 bytes, which cannot
        // overflow.
        if (width <= 0 || height <= 0 || width > kMostSide || height > kMostSide) return;
        const size_t pixels = size_t(width) * size_t(height) * 4;
        if (in.size() - at < pixels) return;
        Entry& e = entries[{resource, size}];
        e.source = source;
        e.picture.width = width;
        e.picture.height = height;
        e.picture.pixels.assign(in.begin() + static_cast<ptrdiff_t>(at),
                                in.begin() + static_cast<ptrdiff_t>(at + pixels));
        at += pixels;
    }
    if (at != in.size()) return;  // more than its entries: not a file this code wrote
    // Entries are collected in a local map and moved in only here, so a file that breaks off
    // halfway leaves the cache as it was.
    entries_ = std::move(entries);
    read_ = entries_.size();
}

// A picture made from another source counts as absent. The pointer leads into the map: adding
// other keys leaves it valid, but an Add for the same key replaces what it points to.
const CachedPicture* CPictureCache::Find(int resource, int size, uint64_t source) const {
    const auto it = entries_.find({resource, size});
    return it != entries_.end() && it->second.source == source ? &it->second.picture : nullptr;
}

// Silently drops what Read would not accept, since one such entry would make the next run refuse
// the whole file.
void CPictureCache::Add(int resource, int size, uint64_t source, CachedPicture picture) {
    if (picture.width <= 0 || picture.height <= 0 || picture.width > kMostSide ||
        picture.height > kMostSide ||
        picture.pixels.size() != size_t(picture.width) * size_t(picture.height) * 4)
        return;
    entries_[{resource, size}] = Entry{source, std::move(picture)};
    changed_ = true;
}

std::string CPictureCache::Encode() const {
    // The body is built first because the header carries its hash.
    std::string body;
    for (const auto& [key, e] : entries_) {
        Put<int32_t>(body, key.first);
        Put<int32_t>(body, key.second);
        Put<uint64_t>(body, e.source);
        Put<int32_t>(body, e.picture.width);
        Put<int32_t>(body, e.picture.height);
        body.append(reinterpret_cast<const char*>(e.picture.pixels.data()),
                    e.picture.pixels.size());
    }
    std::string file(kMagic, sizeof kMagic);
    Put<uint32_t>(file, kFormat);
    Put<uint32_t>(file, static_cast<uint32_t>(entries_.size()));
    Put<uint64_t>(file, reader_);
    Put<uint64_t>(file, PictureHash(body));
    return file + body;
}

bool CPictureCache::SaveIfChanged() {
    if (!changed_ || path_.empty()) return true;
    const size_t slash = path_.rfind('/');
    if (slash != std::string::npos && !plat::MakeDirectories(path_.substr(0, slash))) return false;
    // The new content goes to a temporary file next to the target, which takes the target's place
    // only when complete; until then the old file stays.
    const std::string temp = plat::CreateFileBeside(path_);
    if (temp.empty()) return false;
    const int fd = open(temp.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = fd >= 0 && WriteAll(fd, Encode());
    // Some file systems report a failed write only at close, so its result counts too.
    if (fd >= 0 && close(fd) != 0) ok = false;
    if (!ok ||
        !plat::PlaceFile(temp, path_, plat::PlaceMode::kReplace, plat::FolderSync::kByCaller)) {
        unlink(temp.c_str());
        return false;
    }
    // Cleared only after success, so that a failed save is tried again at the next call.
    changed_ = false;
    return true;
}

// The reader's key: wx's version, and the library file that holds its SVG reader as it stands on
// the disk (an update of the library in place changes its size or time). Asked of the file, not
// of wx's version information, which runs programs to describe the system.
uint64_t ReaderKey() {
    std::string key = "wx " wxVERSION_NUM_DOT_STRING;
#if defined(__unix__) || defined(__APPLE__)
    // FromSVG is overloaded; the cast picks the one whose address dladdr looks up.
    const auto fromSvg =
        static_cast<wxBitmapBundle (*)(const char*, const wxSize&)>(&wxBitmapBundle::FromSVG);
    Dl_info info{};
    struct stat st {};
    // dladdr returns 0 on failure, stat 0 on success. If either fails, the key rests on wx's
    // version alone.
    if (dladdr(reinterpret_cast<void*>(fromSvg), &info) != 0 && info.dli_fname != nullptr &&
        stat(info.dli_fname, &st) == 0) {
        key += std::string("|") + info.dli_fname + "|" + std::to_string(st.st_size) + "|" +
               std::to_string(st.st_mtime) + "|" + std::to_string(st.st_ino);
    }
#endif
    return PictureHash(key);
}

CPictureCache& ThePictureCache() {
    wxASSERT_MSG(wxIsMainThread(), "the picture cache is used on the UI thread");
    static CPictureCache cache = [] {
        const auto home = plat::XdgCacheHome();
        // Without a cache folder the path is empty: nothing is read or saved, and pictures are
        // kept for this run only.
        const std::string path = home ? *home + "/vantrel soft/mirel/pictures.cache" : "";
        return CPictureCache(path, ReaderKey());
    }();
    return cache;
}
