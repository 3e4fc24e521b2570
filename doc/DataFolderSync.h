// The data folder's file moves that are not the documents' own saves: the data reset at
// start, the synchronisation with the outside folder (copied in at start, out at save and
// close, the newer file winning), and the per-stock folder copies that the synchronisation and
// the export and import commands share.
//
// Every copy goes through the one copy helper (platform/FileCopy.h): regular files only, never
// through a link on either side, a temp file renamed into place with the source's modification
// time, so a file copied in and then out is not copied again. A subfolder that is a link or not
// a folder counts as missing on the source side and as one that cannot be created on the target
// side. Named files are found by their exact names; the "*.csv" and "*.txt" patterns of the
// folder copies ignore case. A folder copy between two names of one folder copies nothing.
//
// The quote store (stock_price/stockquote.db) is never copied as a live file: it is read
// through SQLite's online backup into the temp file, so a copy taken while a writer holds the
// store is a consistent database. A hot journal left beside the target is rolled back into the
// old file before the new one takes its name, so it can never be applied to the copy.
//
// Threads: UI thread, while no update runs.
#pragma once

#include <string>
#include <string_view>

class CDataDoc;
class CRegData;

// The reset: these are deleted, in this order ...
inline constexpr const char* kResetDeletedFiles[] = {"MARKET.CSV", "YUTAI.CSV", "EVENT.CSV",
                                                     "NEWS.TXT"};
// ... then each of these becomes its .BAK (the name's extension replaced), in this order.
inline constexpr const char* kResetBackedUpFiles[] = {"MEMO.TXT",  "ZAIMU.TXT", "FUNDA.TXT",
                                                      "SLIST.DAT", "PLIST.DAT", "HLIST.DAT",
                                                      "STREE.DAT", "PTREE.DAT", "HTREE.DAT"};

inline constexpr const char* kResetQuestion = "データを初期化して起動しますか？";
inline constexpr const char* kResetConfirmation = "本当に初期化しますか？";
inline constexpr const char* kCreateFolderFailed = "コピー先フォルダの作成に失敗しました";
inline constexpr const char* kCopyFailed = "ファイルのコピーに失敗しました";

// Asks both questions; true only for two yes answers.
bool AskDataReset();
// Deletes and backs up the reset's files in the folder; failures are ignored.
void ResetDataFolderFiles(const std::string& folder);

// ---- Folder copies: (from folder, to folder), the subfolder appended to both ----
// All files: every matching file of the source subfolder over the target's file of the same
// name. A missing source copies nothing; a target subfolder that cannot be created shows
// kCreateFolderFailed. Newer files: a file missing in the target, or older there, is copied.
// Either way one file that fails stops no other: after the pass the files that failed are
// shown by name under kCopyFailed.
// Each returns 0 for an empty folder argument, else 1.
int CopyGetujiFiles(const std::string& from, const std::string& to);  // "getuji", *.csv
int CopyHaishiFiles(const std::string& from, const std::string& to);  // "haishi", *.csv
int CopyZaimuFiles(const std::string& from, const std::string& to);   // "zaimu", *.csv
int CopyNewerGetujiFiles(const std::string& from, const std::string& to);
int CopyNewerHaishiFiles(const std::string& from, const std::string& to);
int CopyNewerZaimuFiles(const std::string& from, const std::string& to);
// The stock form's folders: "event" with *.csv; "memo" with *.txt, then (also after a failed
// first pass) *.csv. The form's export, import and sync operations are these.
int CopyEventFiles(const std::string& from, const std::string& to);
int CopyMemoFiles(const std::string& from, const std::string& to);
int CopyNewerEventFiles(const std::string& from, const std::string& to);
int CopyNewerMemoFiles(const std::string& from, const std::string& to);

// Copies the quote store file at source over target when the source is a regular file and the
// target is missing or older, through the online backup (see above); the copy takes the
// source's modification time as it was before the backup began. True only when a copy was
// made. The caller closes its own connection to the target first.
bool CopyQuoteStoreIfNewer(const std::string& source, const std::string& target);

// ---- Outside folder ----
enum class SyncDirection {
    kIn,   // outside folder to data folder (start), when OutsideRead is set
    kOut,  // data folder to outside folder (save, close), when OutsideWrite is set
};
// The data files the synchronisation copies, in order, before the other folders (MEMO.TXT and
// ZAIMU.TXT bring their folders after them).
inline constexpr const char* kSyncFiles[] = {"MARKET.CSV", "YUTAI.CSV", "EVENT.CSV", "SLIST.DAT",
                                             "PLIST.DAT",  "HLIST.DAT", "STREE.DAT", "PTREE.DAT",
                                             "HTREE.DAT",  "MEMO.TXT",  "FUSEN.TXT", "ZAIMU.TXT"};

// The whole synchronisation in one direction: the data files, the memo folder after MEMO.TXT,
// the zaimu folder by its own files' times, the getuji, event and haishi folders, FUNDA.TXT,
// then the quote store (closed around a copy-in and opened again). Nothing without a data
// folder, with the flag off, or with no outside folder (or the data folder itself); a folder
// path of 130 CP932 bytes or more is shown alone and nothing is copied.
void SyncWithOutsideFolder(CRegData& settings, CDataDoc& data, SyncDirection direction);
