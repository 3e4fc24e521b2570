/*
 * Reads a stock's event or memo file into field text and writes the edited text back. Load binds a
 * stock and page and records the file's size, whether its bytes decoded and whether the read
 * failed; MarkChanged then arms Save, which picks between Write and Delete. Both go through
 * KeepUndecodable first, so bytes the field could not show are copied aside before they are lost.
 * The helpers in stockfile do the paths, the raw reads and the conversion between CP932 with CRLF
 * and UTF-8 with LF.
 */
#include "views/core/StockTextEdit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "data/DataFolder.h"
#include "data/common/MessageBox.h"
#include "data/stock/Stock.h"
#include "platform/Cp932.h"
#include "platform/Folders.h"
#include "platform/StockCode.h"
#include "platform/TextFile.h"

namespace stockfile {

namespace {

// Builds names such as m7203.txt for prefix 'm' and code 7203. An empty result means no usable
// path, and the readers and Save test for it before touching the disk.
std::string PathIn(const char* folder, char prefix, std::string_view code, const char* ext) {
    if (!plat::IsCodeSafeForPath(code)) return {};
    const std::string dir = TheDataFolder().FilePath(folder);
    if (dir.empty()) return {};
    return plat::JoinPath(dir, std::string(1, prefix) + std::string(code) + ext);
}

std::atomic<bool> g_readFails{false};

// A short read is not reported as an error here: the count tells how much arrived, and Load
// compares it with the file's size.
size_t ReadBytes(const std::string& path, std::string* out, size_t maxBytes) {
    if (out) out->clear();
    if (path.empty() || !out || g_readFails.load(std::memory_order_relaxed)) return 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    out->resize(maxBytes);
    in.read(out->data(), static_cast<std::streamsize>(maxBytes));
    out->resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return out->size();
}

uint64_t SizeOf(const std::string& path) {
    if (path.empty()) return 0;
    struct stat st {};
    // Only a regular file has a size here; a directory of that name counts as 0, like a missing
    // file.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<uint64_t>(st.st_size);
}

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// One line of CP932 that did not decode as a whole: each character that decodes is kept, each
// unit that does not becomes "?". A NUL counts as undecodable: the text field ends its text
// there, so a save would drop the rest.
std::string DecodeLeniently(std::string_view line) {
    std::string out;
    size_t i = 0;
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        // A lead byte that ends the line has no trail and is tried alone. For 0x81 0x20 the pair
        // does not decode, so "?" is written and the space is then read on its own.
        size_t n = IsLeadByte(c) && i + 1 < line.size() ? 2 : 1;
        std::optional<std::string> text;
        if (c != 0) text = plat::Cp932ToUtf8(line.substr(i, n));
        if (text && text->find('\0') == std::string::npos) {
            out += *text;
        } else {
            out += '?';
            // A lead byte whose trail does not fit: the trail is read again on its own.
            n = 1;
        }
        i += n;
    }
    return out;
}

}  // namespace

// The size functions ignore this flag, so Load still sees the file's size, gets no bytes and takes
// its loadFailed_ path.
void SetReadFailureForTest(bool fail) {
    g_readFails.store(fail, std::memory_order_relaxed);
}

std::string EventFilePath(std::string_view code) {
    return StockEventFilePath(code);
}

std::string MemoFilePath(std::string_view code) {
    return PathIn("memo", 'm', code, ".txt");
}

size_t ReadEventFile(std::string_view code, std::string* out, size_t maxBytes) {
    return ReadBytes(EventFilePath(code), out, maxBytes);
}

size_t ReadMemoFile(std::string_view code, std::string* out, size_t maxBytes) {
    return ReadBytes(MemoFilePath(code), out, maxBytes);
}

uint64_t GetEventFileSize(std::string_view code) {
    return SizeOf(EventFilePath(code));
}

uint64_t GetMemoFileSize(std::string_view code) {
    return SizeOf(MemoFilePath(code));
}

std::string FileToField(std::string_view bytes, bool* undecodable) {
    if (undecodable) *undecodable = false;
    std::string out;
    out.reserve(bytes.size());
    size_t start = 0;
    // The bound includes bytes.size() so that a file ending in LF gets one more, empty line: "a\n"
    // gives "a", then a line end, then an empty last line, which ends the loop.
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        // CR is dropped only as part of a CRLF; a CR at the very end of the file, with no LF after
        // it, is text and stays.
        if (!last && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::optional<std::string> text;
        // Decoding goes line by line, so one bad line does not cost the others their normal
        // decoding. A line with a NUL is sent straight to the lenient path.
        if (line.find('\0') == std::string_view::npos) text = plat::Cp932ToUtf8(line);
        if (text) {
            out += *text;
        } else {
            if (undecodable) *undecodable = true;
            out += DecodeLeniently(line);
        }
        if (last) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

std::string FieldToFile(std::string_view text) {
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // An LF that already follows a CR is left alone, so "a\r\nb" does not become "a\r\r\nb".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
        crlf += text[i];
    }
    return plat::Utf8ToCp932(crlf);
}

}  // namespace stockfile

using namespace stockfile;

std::string CStockTextEdit::Load(CStock* stock, int page) {
    // Everything from the previous file is reset before the first return, so a refused stock
    // leaves nothing bound and Save does nothing.
    stock_ = nullptr;
    page_ = page == kEventPage ? kEventPage : kMemoPage;
    loadedBytes_ = 0;
    undecodable_ = false;
    loadFailed_ = false;
    changed_ = false;
    if (!stock || !plat::IsCodeSafeForPath(stock->code)) return {};
    stock_ = stock;
    const uint64_t size =
        page_ == kEventPage ? GetEventFileSize(stock->code) : GetMemoFileSize(stock->code);
    // The header is offered as a starting line without marking a change. If it is later saved as
    // it stands, Save strips the line end, finds only the header and goes to Delete.
    if (size == 0) return page_ == kEventPage ? std::string(kEventHeader) + "\n" : std::string();
    // Whole files: a save must never cut what was loaded.
    std::string bytes;
    const size_t max = static_cast<size_t>(std::min<uint64_t>(size, SIZE_MAX / 2));
    if (page_ == kEventPage)
        ReadEventFile(stock->code, &bytes, max);
    else
        ReadMemoFile(stock->code, &bytes, max);
    if (bytes.size() < max) {
        // Shown as loaded, a part or nothing would be saved over the whole file.
        loadFailed_ = true;
        return {};
    }
    loadedBytes_ = bytes.size();
    return FileToField(bytes, &undecodable_);
}

size_t CStockTextEdit::Limit() const {
    // After loading 40000 bytes the limit is 40000 rather than kEditLimit, so the file can be
    // edited at its own length.
    return std::max(kEditLimit, loadedBytes_);
}

bool CStockTextEdit::KeepUndecodable(const std::string& path) {
    if (!undecodable_) return true;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        undecodable_ = false;  // gone meanwhile: nothing left to keep
        return true;
    }
    if (!plat::KeepErrorCopy(path)) return false;
    // Cleared once the copy exists: later saves replace text this class wrote itself, and must not
    // put that over the copy of the original bytes.
    undecodable_ = false;
    return true;
}

CStockTextEdit::Saved CStockTextEdit::Write(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The copy must succeed before the write starts; if it fails, the original is not touched. An
    // error from making the folder is ignored above because the write then fails and reports it.
    if (!KeepUndecodable(path) || !plat::WriteFileSafely(path, bytes)) {
        MessageBoxOk(kWriteFailed);
        return Saved::kFailed;
    }
    // A shorter save does not lower the limit for the rest of this edit.
    loadedBytes_ = std::max(loadedBytes_, bytes.size());
    return Saved::kWritten;
}

CStockTextEdit::Saved CStockTextEdit::Delete(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    struct stat st {};
    // With no file there, kNothing is returned rather than kDeleted, so Save leaves the memo flag
    // alone.
    if (lstat(path.c_str(), &st) != 0) return Saved::kNothing;
    // ENOENT counts as deleted: the file vanished between the check and the unlink, which is the
    // wanted end state.
    if (!KeepUndecodable(path) || (unlink(path.c_str()) != 0 && errno != ENOENT)) {
        MessageBoxOk(kWriteFailed);
        return Saved::kFailed;
    }
    return Saved::kDeleted;
}

CStockTextEdit::Saved CStockTextEdit::Save(std::string_view fieldText) {
    if (!stock_ || !changed_ || loadFailed_) return Saved::kNothing;
    // Cleared whatever the outcome, so another Save does nothing until MarkChanged is called
    // again.
    changed_ = false;
    if (page_ == kEventPage) {
        const std::string path = EventFilePath(stock_->code);
        if (path.empty()) return Saved::kNothing;
        std::string_view text = fieldText;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        // The match is exact: a completely emptied event field is not the header, so it is written
        // as an empty file, and the next Load shows the header again.
        if (text == kEventHeader) return Delete(path);
        return Write(path, FieldToFile(text));
    }
    const std::string path = MemoFilePath(stock_->code);
    if (path.empty()) return Saved::kNothing;
    // No line ends are stripped here, so a memo holding a single line end is still written as a
    // file.
    if (fieldText.empty()) {
        const Saved saved = Delete(path);
        if (saved == Saved::kDeleted) stock_->SetHasMemo(false, true);
        return saved;
    }
    const Saved saved = Write(path, FieldToFile(fieldText));
    // The flag follows the file, so a failed write leaves it unchanged.
    if (saved == Saved::kWritten) stock_->SetHasMemo(true, true);
    return saved;
}
