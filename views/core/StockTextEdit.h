// The stock form's per-stock files: the event file ("event/e<code>.csv", the stock's own events
// as CSV under the header "日付,ランク,出来事") and the memo file ("memo/m<code>.txt", free text),
// both CP932 in the data folder; the form's text field edits one of them at a time.
//
// Contract of the edit (CStockTextEdit):
// - A file is loaded whole, so a save never writes less than was loaded. Typing may not grow
//   the field beyond the larger of kEditLimit bytes and the loaded size (its CP932 file form,
//   line ends as CRLF); deleting is always allowed.
// - A file that is not valid CP932 shows "?" for its bad bytes and is kept as NAME.ERR before
//   it is first written over or deleted.
// - A file that is there but cannot be read whole (an I/O or access error) shows an empty field
//   that takes no typing, and nothing is ever saved over it.
// - Nothing is written unless the text was changed. An event text that is only the header
//   (trailing line ends aside) deletes the file; only an empty memo deletes the memo, and the
//   stock's memo flag follows what happened to the file (MEMO.TXT marked for rewriting). A
//   character CP932 cannot hold becomes "?", so a text never converts to an empty one.
// - Writes go through the safe-rewrite helper; a failure shows kWriteFailed and leaves the old
//   file as it was. The file's folder is made when missing, for a write and for a delete.
//
// Threads: UI thread (the files); the codes are checked before they enter a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CStock;

namespace stockfile {

// What the Windows field held at most; longer loaded files keep their own size as the limit.
inline constexpr size_t kEditLimit = 32749;
inline constexpr const char* kEventHeader = "日付,ランク,出来事";
inline constexpr const char* kWriteFailed = "ファイルの書き込みに失敗しました";

// The pages of the form, which choose the file.
inline constexpr int kMemoPage = 0;
inline constexpr int kEventPage = 1;

// The file paths of a code in the data folder in use; empty for a code that is not safe for a
// path or without a data folder.
std::string EventFilePath(std::string_view code);
std::string MemoFilePath(std::string_view code);

// Up to maxBytes of the file's bytes into out (replaced); the count read, 0 for a code that is
// not four characters or a missing file.
size_t ReadEventFile(std::string_view code, std::string* out, size_t maxBytes);
size_t ReadMemoFile(std::string_view code, std::string* out, size_t maxBytes);
// Test hook: while set, every read of an event or memo file fails as an I/O error would.
void SetReadFailureForTest(bool fail);
// The file's size, 0 when it cannot be opened.
uint64_t GetEventFileSize(std::string_view code);
uint64_t GetMemoFileSize(std::string_view code);

// File bytes (CP932, CRLF or LF) to the field's text (UTF-8, LF); bad bytes become "?" and set
// *undecodable.
std::string FileToField(std::string_view bytes, bool* undecodable = nullptr);
// The field's text to the file's bytes: LF becomes CRLF, then CP932.
std::string FieldToFile(std::string_view text);
// Whether an edit from oldBytes to newBytes (file forms) may stand under the limit.
inline bool EditAllowed(size_t newBytes, size_t oldBytes, size_t limit) {
    return newBytes <= limit || newBytes <= oldBytes;
}

}  // namespace stockfile

// The text field's file: what was loaded for which stock and page, whether the user changed
// it, and the save rules of the header.
class CStockTextEdit {
public:
    enum class Saved { kNothing, kWritten, kDeleted, kFailed };

    // The field's text for the stock's file of the page; an empty text and nothing bound for
    // no stock or a code that is not four characters. Clears the changed mark.
    std::string Load(CStock* stock, int page);
    CStock* Stock() const { return stock_; }
    int Page() const { return page_; }

    void MarkChanged() { changed_ = stock_ != nullptr && !loadFailed_; }
    bool Changed() const { return changed_; }
    // The larger of kEditLimit and the loaded file's size.
    size_t Limit() const;
    bool LoadedUndecodable() const { return undecodable_; }
    // The file is there but could not be read whole: the field takes no typing.
    bool LoadFailed() const { return loadFailed_; }

    // Saves the field's text by the rules above when it was changed; clears the changed mark.
    // A failure has been shown to the user.
    Saved Save(std::string_view fieldText);

private:
    Saved Write(const std::string& path, const std::string& bytes);
    Saved Delete(const std::string& path);
    // Keeps an undecodable file as NAME.ERR once, before it is first replaced.
    bool KeepUndecodable(const std::string& path);

    CStock* stock_ = nullptr;
    int page_ = stockfile::kMemoPage;
    size_t loadedBytes_ = 0;
    bool undecodable_ = false;
    bool loadFailed_ = false;
    bool changed_ = false;
};
