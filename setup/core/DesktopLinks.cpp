/*
 * Builds the texts of link, directory and menu files, puts them in place and finds them again for
 * removal. The install folder ties this together: each text builder writes it into a marker line,
 * escaped to suit the format, and LinkOwner undoes the escaping so that RemoveOwnedLinks can
 * compare it with the folder being removed. Encoder and decoder must therefore stay exact
 * inverses, or an install's own files are left behind. No state is kept between calls.
 */
#include "setup/core/DesktopLinks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/FileCopy.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

namespace setup {

namespace {

// Begins the name of each file written for a link or group; RemoveOwnedLinks passes over a file
// without it, even one carrying the right marker.
constexpr std::string_view kPrefix = "mirel-";

// A value of a desktop entry's key as a string: its backslashes doubled, its line ends and
// tabs as escapes.
std::string EscapeValue(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            // A raw line end would close the value and let the rest be read as further keys.
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// One argument of Exec in double quotes, before the value's string escapes.
std::string QuoteArgument(std::string_view arg) {
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        // A single '%' would begin a field code, so 50% becomes 50%%.
        if (c == '%') out += '%';
        out += c;
    }
    out += '"';
    return out;
}

// Works in one pass over the input, so the '&' of an entity just written is not escaped again.
std::string XmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The install folder inside an XML comment, which may not hold "--": '%' and '-' as %25, %2D.
std::string CommentEncode(std::string_view text) {
    std::string out;
    for (char c : text) {
        // '%' is encoded too, or a folder holding the text %2D would read back with a '-'. For
        // example, a-b% gives a%2Db%25.
        if (c == '%')
            out += "%25";
        else if (c == '-')
            out += "%2D";
        else
            out += c;
    }
    return out;
}

// Steps over each code it has decoded, so %252D gives %2D and not '-'; a '%' that starts neither
// code is kept as it stands.
std::string CommentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && text.substr(i, 3) == "%25") {
            out += '%';
            i += 2;
        } else if (text[i] == '%' && text.substr(i, 3) == "%2D") {
            out += '-';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A desktop entry's string value read back: the escapes of EscapeValue undone.
std::string UnescapeValue(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        // An escaped backslash, like an unknown escape, gives the character itself; \s is read as
        // a blank although EscapeValue does not write it.
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c == 's' ? ' ' : c;
    }
    return out;
}

}  // namespace

std::optional<std::string> LinkFolder(LinkKind kind) {
    switch (kind) {
        case LinkKind::Programs:
            if (auto data = plat::XdgDataHome()) return plat::JoinPath(*data, "applications");
            return std::nullopt;
        case LinkKind::Desktop:
            return plat::DesktopFolder();
        case LinkKind::Startup:
            if (auto config = plat::XdgConfigHome()) return plat::JoinPath(*config, "autostart");
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> DirectoryFolder() {
    if (auto data = plat::XdgDataHome()) return plat::JoinPath(*data, "desktop-directories");
    return std::nullopt;
}

std::optional<std::string> MergedMenuFolder() {
    if (auto config = plat::XdgConfigHome())
        return plat::JoinPath(*config, "menus/applications-merged");
    return std::nullopt;
}

std::string LinkFileName(std::string_view name) {
    return std::string(kPrefix) + std::string(name) + ".desktop";
}

std::string DirectoryFileName(std::string_view title) {
    return std::string(kPrefix) + std::string(title) + ".directory";
}

std::string MenuFileName(std::string_view title) {
    return std::string(kPrefix) + std::string(title) + ".menu";
}

// A quote switches the blank handling and does not split by itself, so a"b c"d is the one argument
// ab cd. inArgument marks an argument as begun even while it is empty: "" gives one empty
// argument, a run of blanks none. An unclosed quote runs to the end.
std::vector<std::string> SplitArguments(std::string_view arguments) {
    std::vector<std::string> out;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (char c : arguments) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument) out.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) out.push_back(current);
    return out;
}

// The two layers go on in this order because a reader undoes the value escapes first: the argument
// a$b is quoted as "a\$b", then its backslash is doubled to "a\\$b".
std::string ExecValue(const std::string& program, const std::vector<std::string>& arguments) {
    std::string exec = QuoteArgument(program);
    for (const std::string& arg : arguments) exec += " " + QuoteArgument(arg);
    return EscapeValue(exec);
}

std::string DesktopEntryText(const LinkSpec& link, const std::string& installFolder) {
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=" + EscapeValue(link.name) + "\n";
    text += "Exec=" + ExecValue(link.program, SplitArguments(link.arguments)) + "\n";
    text += "Path=" + EscapeValue(installFolder) + "\n";
    if (!link.icon.empty()) text += "Icon=" + EscapeValue(link.icon) + "\n";
    text += "Terminal=false\n";
    if (!link.category.empty()) text += "Categories=" + link.category + "\n";
    text += std::string(kLinkMarker) + "=" + EscapeValue(installFolder) + "\n";
    return text;
}

std::string DirectoryEntryText(std::string_view title, const std::string& installFolder) {
    std::string text = "[Desktop Entry]\n";
    text += "Type=Directory\n";
    text += "Name=" + EscapeValue(title) + "\n";
    text += std::string(kLinkMarker) + "=" + EscapeValue(installFolder) + "\n";
    return text;
}

// Makes the group a submenu of Applications that takes in each link file by name; an empty
// linkFiles leaves it without entries. The marker sits in a comment, which menu readers ignore,
// and CommentEncode keeps "--" out of the folder's text there.
std::string MenuText(std::string_view title, const std::vector<std::string>& linkFiles,
                     const std::string& installFolder) {
    std::string text =
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n";
    text += "<!-- " + std::string(kLinkMarker) + "=" + CommentEncode(installFolder) + " -->\n";
    text += "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n";
    text += "    <Name>" + XmlEscape(std::string(kPrefix) + std::string(title)) + "</Name>\n";
    text += "    <Directory>" + XmlEscape(DirectoryFileName(title)) + "</Directory>\n";
    text += "    <Include>\n";
    for (const std::string& file : linkFiles)
        text += "      <Filename>" + XmlEscape(file) + "</Filename>\n";
    text += "    </Include>\n  </Menu>\n</Menu>\n";
    return text;
}

// The new file takes the name only when it is complete and synced, so a reader finds the old text
// or the whole new one. error, when given, gets the path, the step and errno's text.
bool WriteLinkFile(const std::string& path, std::string_view text, unsigned mode,
                   std::string* error) {
    auto fail = [&](const char* step) {
        if (error) *error = path + ": " + step + ": " + std::strerror(errno);
        return false;
    };
    const std::string temp = plat::CreateFileBeside(path);
    if (temp.empty()) return fail("create");
    const int fd = open(temp.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        // A signal before any byte was written is no failure; after a short write the loop goes on
        // from done.
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes written counts as a failure, or the loop might never end.
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The mode is set on the open file, where the umask has no say, and fsync comes before the
    // file takes its name.
    ok = ok && fchmod(fd, static_cast<mode_t>(mode)) == 0 && fsync(fd) == 0;
    // close can be the first to report a write error, so its result counts too.
    if (fd >= 0 && close(fd) != 0) ok = false;
    if (!ok || !plat::PlaceFile(temp, path, plat::PlaceMode::kReplace)) {
        // unlink may change errno, and fail still needs the reason of the first failure.
        const int saved = errno;
        unlink(temp.c_str());
        errno = saved;
        return fail("write");
    }
    return true;
}

std::optional<std::string> LinkOwner(const std::string& path) {
    std::error_code ec;
    // symlink_status looks at the name itself, so a link to a regular file is not read and has no
    // owner.
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return std::nullopt;
    const auto content = plat::ReadTextFile(path, plat::FileEncoding::Utf8);
    const std::string key = std::string(kLinkMarker) + "=";
    const std::string comment = "<!-- " + key;
    for (const auto& line : content.lines) {
        const std::string_view s = line.text;
        if (s.substr(0, key.size()) == key) return UnescapeValue(s.substr(key.size()));
        // The size test keeps the opening and the closing part from overlapping, so the length
        // given to substr below cannot wrap round.
        if (s.substr(0, comment.size()) == comment && s.size() >= comment.size() + 4 &&
            s.substr(s.size() - 4) == " -->")
            return CommentDecode(s.substr(comment.size(), s.size() - comment.size() - 4));
    }
    return std::nullopt;
}

bool RemoveOwnedLinks(const std::string& folder, const std::string& installFolder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return true;  // no folder, no links
    bool ok = true;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, kPrefix.size(), kPrefix) != 0) continue;
        const auto owner = LinkOwner(entry.path().string());
        // Compared as whole text: removing the install in /a/b/ leaves the files of one in
        // /a/b/c/.
        if (!owner || *owner != installFolder) continue;
        // A file already gone counts as removed; after another failure the loop still tries the
        // remaining links.
        if (unlink(entry.path().c_str()) != 0 && errno != ENOENT) {
            std::fprintf(stderr, "setup: cannot remove %s: %s\n", entry.path().c_str(),
                         std::strerror(errno));
            ok = false;
        }
    }
    return ok;
}

}  // namespace setup
