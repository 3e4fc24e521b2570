// The settings hive: typed values (DWORD, SZ, BINARY) in keys and subkeys, as the Windows
// registry keeps them, persisted in one SQLite file per root.
//
// Key paths use '\' between levels ("SoftWare\vantrel soft\MIREL\Option\Calc") and are
// compared without regard to ASCII case; value names are compared the same way and may
// hold '\', '%' and '.'. Texts are UTF-8. Every call is self-contained and thread-safe;
// a call that returned true is on disk and survives a crash of the process. A read sees every
// write committed before it, by this process or another; a value read again before any commit
// is answered from memory, which is what keeps a settings read per chart load cheap.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class HiveRoot { User, Machine };

// The numbers are those of the registry's value types.
enum class HiveType : uint32_t { Sz = 1, Binary = 3, Dword = 4 };

struct HiveValue {
    HiveType type = HiveType::Binary;
    std::vector<uint8_t> data;  // DWORD: 4 bytes little-endian; SZ: UTF-8 without terminator
};

// A value read, telling a missing value from one that could not be read (the file cannot be
// opened, another writer kept it busy past the timeout, an I/O error, a damaged page). A caller
// that writes a default for a missing value must not write it for a failed read: the stored
// value is still there.
struct HiveRead {
    std::optional<HiveValue> value;  // none when missing or not read
    bool failed = false;
};

class Hive {
public:
    // The hive of a root; its file lives in HiveFolder(): "user.db" or "machine.db".
    // Instances are shared per file, so a test that changes XDG_CONFIG_HOME gets a fresh hive.
    static Hive& Get(HiveRoot root);

    // The folder of the hive files: "vantrel soft" in XdgConfigHome() (platform/Folders.h),
    // below ./.config when there is no home folder.
    static std::string HiveFolder();

    bool CreateKey(std::string_view key);  // creates the key and every missing parent
    bool KeyExists(std::string_view key);
    bool DeleteKey(std::string_view key);  // with its subkeys and values

    bool SetValue(std::string_view key, std::string_view name, const HiveValue& value);
    HiveRead ReadValue(std::string_view key, std::string_view name);
    // The value; none when it is missing or could not be read.
    std::optional<HiveValue> QueryValue(std::string_view key, std::string_view name) {
        return ReadValue(key, name).value;
    }
    bool DeleteValue(std::string_view key, std::string_view name);

    // Typed conveniences over SetValue / QueryValue.
    bool SetDword(std::string_view key, std::string_view name, uint32_t v);
    bool SetString(std::string_view key, std::string_view name, std::string_view utf8);
    bool SetBinary(std::string_view key, std::string_view name, const std::vector<uint8_t>& data);

    std::vector<std::string> SubKeys(std::string_view key);
    std::vector<std::string> ValueNames(std::string_view key);

    // What the hive has committed, as a mark: two calls that give equal marks saw the same
    // values, nothing having been committed between them by this process or another, and no
    // value read between them failed (a reader that kept what it read then may hold a default
    // in place of a stored value). None when that cannot be told (the file is not in WAL mode,
    // or a writer is between the two copies of the log's index header): the caller reads the
    // values again.
    struct Mark {
        std::array<unsigned char, 48> header{};  // the log's index header
        uint64_t connection = 0;                 // which opening of the file
        uint64_t writes = 0;                     // this process's writes through the hive
        uint64_t failedReads = 0;                // this process's value reads that failed
        bool operator==(const Mark&) const = default;
    };
    std::optional<Mark> CommitMark();

    // Moves every committed write into the main file and empties the write-ahead log, so that
    // no earlier form of a rewritten value stays on disk (freed space is zeroed as it is
    // freed). False when another connection keeps it from finishing.
    bool Checkpoint();

    const std::string& FilePath() const { return path_; }

    // A file that was not a sound database when it was opened has been moved aside as
    // FilePath() + ".ERR" and a fresh store made: that path, once (the caller tells the user);
    // nothing otherwise. Opens the file if no call has yet.
    std::optional<std::string> TakeDamageNotice();

    ~Hive();
    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;

private:
    explicit Hive(std::string path);
    struct Impl;
    Impl* impl_ = nullptr;
    std::string path_;
};

// For tests: the next `count` value reads of any hive that go to the file fail as a read kept
// busy past the timeout does (a value answered from memory is not affected); 0 ends it.
void FailHiveValueReadsForTest(int count);

}  // namespace plat
