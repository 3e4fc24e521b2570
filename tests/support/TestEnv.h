// Test support: a temporary folder per test holding the hive and the data files, and a
// message sink that records what the program would have shown.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Hive.h"
#include "platform/Messages.h"

namespace testenv {

// Points XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR ("run", mode 0700) and HOME into a fresh
// temporary folder for the lifetime of the object, and removes the folder afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    const std::string& Root() const { return root_; }
    std::string Path(const std::string& rel) const { return root_ + "/" + rel; }

private:
    std::string root_;
    std::vector<std::pair<std::string, std::string>> saved_;
    std::vector<std::string> unset_;
};

// A fixture giving every test its own TempHome.
class TempHomeTest : public ::testing::Test {
protected:
    TempHome home_;
};

struct ShownMessage {
    std::string text, caption;
    plat::MessageButtons buttons;
};

// Records messages and answers every question with `answer`.
class CaptureMessages : public plat::IMessageSink {
public:
    explicit CaptureMessages(int answer = plat::kIdYes);
    ~CaptureMessages() override;
    int Show(const std::string& text, const std::string& caption, plat::MessageButtons buttons,
             plat::MessageIcon icon) override;
    std::vector<ShownMessage> shown;
    int answer;
};

// Sets an environment variable (or unsets it, for a null value) for the lifetime of the
// object, and puts back what was there before.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// The next `count` value reads of the hives that go to the file fail, as a read kept busy past
// the timeout does, while the object lives.
class HiveReadFaults {
public:
    explicit HiveReadFaults(int count) { plat::FailHiveValueReadsForTest(count); }
    ~HiveReadFaults() { plat::FailHiveValueReadsForTest(0); }
    HiveReadFaults(const HiveReadFaults&) = delete;
    HiveReadFaults& operator=(const HiveReadFaults&) = delete;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string FixturePath(const std::string& rel);

}  // namespace testenv
