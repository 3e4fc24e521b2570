// The rasterised pictures kept between runs: the same bitmaps as the SVG reader's, never served
// for another picture, size or reader, written whole, and a damaged file ignored.
#include <wx/dcmemory.h>
#include <wx/rawbmp.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "PicturesTestApp.h"
#include "gui/ImageCache.h"
#include "gui/PictureCache.h"
#include "support/TestEnv.h"

namespace {

class PictureCacheTest : public picturestest::WxSuite {
protected:
    testenv::TempHome home_;
    std::string path_ = home_.Path("cache/pictures.cache");
};

CachedPicture Picture(int width, int height, uint8_t seed) {
    CachedPicture p{width, height, {}};
    for (int i = 0; i < width * height * 4; ++i) p.pixels.push_back(uint8_t(seed + i * 7));
    return p;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What the user sees of a bitmap: drawn on white, its pixels.
std::vector<unsigned char> OnWhite(const wxBitmap& bitmap) {
    wxBitmap canvas(bitmap.GetWidth() + 4, bitmap.GetHeight() + 4, 24);
    {
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.DrawBitmap(bitmap, 2, 2, true);
    }
    const wxImage image = canvas.ConvertToImage();
    return {image.GetData(), image.GetData() + image.GetWidth() * image.GetHeight() * 3};
}

// Pictures of several kinds (the list's row icons, the tree's folders, the bars' buttons, the
// title icon at a large size, a picture at its own size), rasterised and rebuilt from their
// kept pixels: the same bitmap, the same pixel data and the same pixels drawn.
TEST_F(PictureCacheTest, RebuildsTheBitmapsTheSvgReaderMade) {
    struct Case {
        int resource, size;
    };
    for (const Case c : {Case{404, 16}, Case{433, 24}, Case{740, 16}, Case{764, 0}, Case{101, 32},
                         Case{101, 48}, Case{540, 0}}) {
        const wxBitmap decoded = LoadIconResource(c.resource, c.size);
        ASSERT_TRUE(decoded.IsOk()) << c.resource;
        const CachedPicture kept = PictureOfBitmap(decoded);
        ASSERT_EQ(kept.width, decoded.GetWidth()) << c.resource;
        const wxBitmap rebuilt = BitmapOfPicture(kept);
        ASSERT_TRUE(rebuilt.IsOk()) << c.resource;
        EXPECT_EQ(rebuilt.GetSize(), decoded.GetSize()) << c.resource;
        EXPECT_EQ(rebuilt.GetScaleFactor(), decoded.GetScaleFactor()) << c.resource;
        EXPECT_EQ(rebuilt.HasAlpha(), decoded.HasAlpha()) << c.resource;
        EXPECT_EQ(PictureOfBitmap(rebuilt).pixels, kept.pixels) << c.resource;
        EXPECT_EQ(OnWhite(rebuilt), OnWhite(decoded)) << c.resource;
        const wxImage a = rebuilt.ConvertToImage(), b = decoded.ConvertToImage();
        EXPECT_TRUE(
            std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData()))
            << c.resource;
        ASSERT_TRUE(a.HasAlpha() && b.HasAlpha()) << c.resource;
        EXPECT_TRUE(
            std::equal(a.GetAlpha(), a.GetAlpha() + a.GetWidth() * a.GetHeight(), b.GetAlpha()))
            << c.resource;
    }
}

// The program's own cache: what the start decoded is written at the next idle time, and a
// second run takes those pictures from it.
TEST_F(PictureCacheTest, TheStartsPicturesAreWrittenWhenIdleAndFoundByTheNextRun) {
    CPictureCache& cache = ThePictureCache();
    EXPECT_EQ(cache.Path(), home_.Path("cache/vantrel soft/mirel/pictures.cache"));
    const wxBitmap decoded = LoadIconResource(405, 16);
    EXPECT_FALSE(std::filesystem::exists(cache.Path()));
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(std::filesystem::exists(cache.Path()));
    const CPictureCache next(cache.Path(), cache.Reader());
    EXPECT_GE(next.PicturesRead(), 1u);
    EXPECT_EQ(next.PicturesRead(), cache.PicturesRead() + 1);
    const CPictureCache otherReader(cache.Path(), cache.Reader() + 1);
    EXPECT_EQ(otherReader.PicturesRead(), 0u);
}

TEST_F(PictureCacheTest, ServesAPictureOnlyForItsResourceSizeAndBytes) {
    const uint64_t svg = PictureHash("<svg width=\"16\"/>");
    {
        CPictureCache cache(path_, 7);
        EXPECT_EQ(cache.PicturesRead(), 0u);  // no file yet
        cache.Add(404, 16, svg, Picture(16, 16, 1));
        cache.Add(404, 24, svg, Picture(24, 24, 2));
        ASSERT_TRUE(cache.SaveIfChanged());
    }
    const CPictureCache cache(path_, 7);
    EXPECT_EQ(cache.PicturesRead(), 2u);
    const CachedPicture* kept = cache.Find(404, 16, svg);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->pixels, Picture(16, 16, 1).pixels);
    EXPECT_EQ(cache.Find(404, 24, svg)->pixels, Picture(24, 24, 2).pixels);
    EXPECT_EQ(cache.Find(404, 20, svg), nullptr);  // another size
    EXPECT_EQ(cache.Find(405, 16, svg), nullptr);  // another picture
    EXPECT_EQ(cache.Find(404, 16, PictureHash("<svg width=\"16\" />")), nullptr);  // changed
    EXPECT_EQ(CPictureCache(path_, 8).Find(404, 16, svg), nullptr);                // another reader
}

// A save writes a new file beside the old one and renames it over: nothing else is left in the
// folder, and no save is made when nothing was added. A changed picture replaces its entry.
TEST_F(PictureCacheTest, WritesTheFileWholeAndOnlyWhenSomethingWasAdded) {
    {
        CPictureCache cache(path_, 7);
        cache.Add(404, 16, 1, Picture(16, 16, 1));
        ASSERT_TRUE(cache.SaveIfChanged());
    }
    const auto written = std::filesystem::last_write_time(path_);
    const std::string before = Bytes(path_);
    {
        CPictureCache cache(path_, 7);
        EXPECT_NE(cache.Find(404, 16, 1), nullptr);
        EXPECT_TRUE(cache.SaveIfChanged());
        EXPECT_EQ(std::filesystem::last_write_time(path_), written);
        cache.Add(404, 16, 2, Picture(16, 16, 9));  // the picture changed
        cache.Add(101, 32, 3, Picture(32, 32, 3));
        ASSERT_TRUE(cache.SaveIfChanged());
    }
    EXPECT_NE(Bytes(path_), before);
    const CPictureCache cache(path_, 7);
    EXPECT_EQ(cache.PicturesRead(), 2u);
    EXPECT_EQ(cache.Find(404, 16, 1), nullptr);
    EXPECT_EQ(cache.Find(404, 16, 2)->pixels, Picture(16, 16, 9).pixels);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home_.Path("cache"))) {
        EXPECT_EQ(entry.path().filename(), "pictures.cache");
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

// A file damaged anywhere, cut short, grown, of another format or naming impossible sizes is
// read as no file: nothing is served from it, and the next save replaces it.
TEST_F(PictureCacheTest, IgnoresADamagedFile) {
    {
        CPictureCache cache(path_, 7);
        cache.Add(404, 16, 1, Picture(16, 16, 1));
        cache.Add(405, 16, 1, Picture(16, 16, 2));
        ASSERT_TRUE(cache.SaveIfChanged());
    }
    const std::string good = Bytes(path_);
    const size_t header = 32, firstWidth = header + 16;
    struct Case {
        const char* name;
        std::string bytes;
    };
    auto flipped = [&](size_t at) {
        std::string b = good;
        b[at] = char(b[at] ^ 0x40);
        return b;
    };
    auto widthSet = [&](int32_t width) {
        std::string b = good;
        std::memcpy(b.data() + firstWidth, &width, sizeof width);
        return b;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the pixels", good.substr(0, good.size() - 5)},
        {"a byte more", good + "x"},
        {"a pixel changed", flipped(good.size() - 100)},
        {"the magic changed", flipped(0)},
        {"the format changed", flipped(8)},
        {"the count changed", flipped(12)},
        {"the hash changed", flipped(24)},
        {"a width of nothing", widthSet(0)},
        {"a width beyond any picture", widthSet(1 << 20)},
    };
    for (const Case& c : cases) {
        Write(path_, c.bytes);
        CPictureCache cache(path_, 7);
        EXPECT_EQ(cache.PicturesRead(), 0u) << c.name;
        EXPECT_EQ(cache.Find(404, 16, 1), nullptr) << c.name;
        cache.Add(404, 16, 1, Picture(16, 16, 1));
        ASSERT_TRUE(cache.SaveIfChanged()) << c.name;
        EXPECT_EQ(CPictureCache(path_, 7).PicturesRead(), 1u) << c.name;
    }
}

// A file whose hash matches (anyone can make one: it tells damage, not forgery) but whose header
// or entries name counts or sizes the bytes do not hold is read as no file, without reading past
// its end or making room for what it names.
TEST_F(PictureCacheTest, IgnoresAFileWhoseHashMatchesButWhoseSizesLie) {
    {
        CPictureCache cache(path_, 7);
        cache.Add(404, 16, 1, Picture(16, 16, 1));
        cache.Add(405, 3, 1, Picture(3, 2, 2));
        ASSERT_TRUE(cache.SaveIfChanged());
    }
    const std::string good = Bytes(path_);
    constexpr size_t kCount = 12, kHash = 24, kBody = 32, kWidth = kBody + 16, kHeight = kWidth + 4;
    const auto set = [&](std::string b, size_t at, int64_t value, size_t bytes) {
        std::memcpy(b.data() + at, &value, bytes);  // little-endian, as the file is written
        const uint64_t hash = PictureHash(std::string_view(b).substr(kBody));
        std::memcpy(b.data() + kHash, &hash, sizeof hash);
        return b;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a count of four thousand million", set(good, kCount, 0xFFFFFFFF, 4)},
        {"a count one more", set(good, kCount, 3, 4)},
        {"a count one less", set(good, kCount, 1, 4)},
        {"no count", set(good, kCount, 0, 4)},
        {"a negative width", set(good, kWidth, -16, 4)},
        {"a negative height", set(good, kHeight, -1, 4)},
        {"the largest picture, past the file's end",
         set(set(good, kWidth, 4096, 4), kHeight, 4096, 4)},
        {"a width and height whose product wraps",
         set(set(good, kWidth, 0x7FFFFFFF, 4), kHeight, 0x7FFFFFFF, 4)},
        {"a wider picture, the next entry read as pixels", set(good, kWidth, 17, 4)},
    };
    for (const Case& c : cases) {
        Write(path_, c.bytes);
        const CPictureCache cache(path_, 7);
        EXPECT_EQ(cache.PicturesRead(), 0u) << c.name;
        EXPECT_EQ(cache.Find(404, 16, 1), nullptr) << c.name;
    }
    Write(path_, set(good, kBody, 404, 4));  // the same bytes, hash made again: still read
    EXPECT_EQ(CPictureCache(path_, 7).PicturesRead(), 2u);
}

// What stands at the file's name but is no regular file is not read (the start would wait on a
// pipe for a writer, and read a device that never ends until the memory ran out), and the next
// save puts the file in its place.
TEST_F(PictureCacheTest, IgnoresWhatIsNoRegularFileWithoutReadingIt) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a pipe no one writes",
         [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a device without end",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    std::filesystem::create_directories(home_.Path("cache"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path_);
        c.make(path_);
        CPictureCache cache(path_, 7);
        EXPECT_EQ(cache.PicturesRead(), 0u);
        cache.Add(404, 16, 1, Picture(16, 16, 1));
        ASSERT_TRUE(cache.SaveIfChanged());
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path_)));
        EXPECT_EQ(CPictureCache(path_, 7).PicturesRead(), 1u);
    }
}

}  // namespace
