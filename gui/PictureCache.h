// The program's pictures as the SVG reader rasterised them, kept between runs in the user's
// cache folder: the start draws some 65 small pictures, and rasterising each anew took the SVG
// reader more work than anything else in them (4 % of the start). A picture is served from the
// cache only for the same resource, the same size asked, the same SVG bytes (a 64-bit hash of
// them) and the same reader (the toolkit library's version), so a changed picture, size or
// reader is decoded again, never served stale.
//
// The file: a header (a magic text, the entry count, the reader's key, a hash of everything
// after the header) and the entries, each its key, its width and height and its pixels as the
// bitmap's alpha pixel data holds them (four bytes a pixel, R G B A). It is written whole: into
// a new file beside it, renamed over the old one, so a reader never meets part of a file. A file
// that is short, of another format or reader, or whose hash does not match is ignored (and
// replaced at the next save); so is anything at its name but a regular file of at most the
// largest size this code writes, which is not read at all (a pipe would hold the start, a device
// or a huge file fill the memory). Nothing is synced: a cache lost to a crash is rebuilt.
//
// Contract: one object per file; used on one thread (the program's: the UI thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The pixels of one picture, four bytes (R G B A) a pixel, rows top down.
struct CachedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

class wxBitmap;

// The pixels of a bitmap with alpha as its pixel data holds them; an empty picture for a bitmap
// without alpha data.
CachedPicture PictureOfBitmap(const wxBitmap& bitmap);
// A bitmap made as the SVG reader makes its bitmaps and filled through the same pixel data: the
// same bitmap as the one the picture was taken from. An invalid bitmap for an empty picture.
wxBitmap BitmapOfPicture(const CachedPicture& picture);

// A 64-bit hash of bytes (not a cryptographic one: it tells a changed picture and a damaged
// file, not a forged one).
uint64_t PictureHash(std::string_view bytes, uint64_t seed = 0);

class CPictureCache {
public:
    // `path` the cache file; `reader` the key of what rasterises (a damaged or foreign file is
    // ignored, so is one written for another reader). Reads the file now.
    CPictureCache(std::string path, uint64_t reader);

    // The pixels kept for the picture, or null.
    const CachedPicture* Find(int resource, int size, uint64_t source) const;
    // Keeps a picture decoded now; it is written at the next save.
    void Add(int resource, int size, uint64_t source, CachedPicture picture);
    // Writes the file when a picture was added since it was read or written; true when nothing
    // was to write or the file was written.
    bool SaveIfChanged();

    // How many pictures the file read held (0 when there was none or it was ignored).
    size_t PicturesRead() const { return read_; }
    const std::string& Path() const { return path_; }
    uint64_t Reader() const { return reader_; }

private:
    struct Entry {
        uint64_t source = 0;
        CachedPicture picture;
    };
    void Read();
    std::string Encode() const;

    std::string path_;
    uint64_t reader_;
    std::map<std::pair<int, int>, Entry> entries_;  // by resource and size asked
    size_t read_ = 0;
    bool changed_ = false;
};

// The program's cache: $XDG_CACHE_HOME/vantrel soft/mirel/pictures.cache, for the toolkit's
// SVG reader of this process. UI thread only.
CPictureCache& ThePictureCache();
