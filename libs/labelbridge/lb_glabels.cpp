/*
 * Serves label templates on Linux through external programs. A template is read as plain or
 * gzip-compressed XML, its field names are pulled out by a pattern, and each opened template
 * becomes a document with one empty value per field. Printing and preview write the names and
 * values as a one-row CSV into a private scratch folder, have glabels-3-batch merge it into a PDF
 * there, and then hand that PDF to lp or turn its first page into a JPEG with pdftoppm. Every
 * program runs through runHelper with a time limit, and texts are converted between UTF-16 and
 * UTF-8 at each boundary.
 */
#include "lb_glabels.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

extern char** environ;

namespace {

// Longest a helper program may run; a hung one is killed so no call blocks for ever.
constexpr int helperTimeoutMs = 120000;

// Runs a program with its arguments; its output goes to captured (when given) or nowhere.
// True when it ended with status 0 in time.
bool runHelper(const std::vector<std::string>& argv, std::string* captured = nullptr) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    // A pipe is made only when output is wanted; the child's stdin is always /dev/null and its
    // stderr discarded.
    if (captured && ::pipe(pipeFds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (captured) {
        // The child sees the pipe's write end as stdout and closes both original ends, so the read
        // loop below gets end-of-file when the child closes its stdout.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp searches PATH for the program name in args[0].
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end is closed at once; left open, the read below would never see
    // end-of-file.
    if (captured)
        ::close(pipeFds[1]);
    if (rc != 0) {
        if (captured)
            ::close(pipeFds[0]);
        return false;
    }
    if (captured) {
        char buf[4096];
        ssize_t n;
        // Output is read to its end before the time limit starts, so a child that keeps stdout
        // open holds this loop; EINTR retries the read.
        while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0)
                captured->append(buf, size_t(n));
        ::close(pipeFds[0]);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(helperTimeoutMs);
    int status = 0;
    for (;;) {
        // Polled every 20 ms; past 120000 ms (two minutes) the child is killed and then reaped so
        // no zombie remains.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A private folder for one merge, removed with its files when the object ends.
class ScratchDir {
public:
    ScratchDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vqxlabel-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        // mkdtemp replaces the XXXXXX with a unique name; on failure path stays empty, which each
        // caller checks before use.
        if (::mkdtemp(buf.data()))
            path = buf.data();
    }
    ~ScratchDir() {
        for (const std::string& f : files)
            ::unlink(f.c_str());
        // rmdir only removes an empty folder, so every file a helper writes here must be
        // registered through file().
        if (!path.empty())
            ::rmdir(path.c_str());
    }
    std::string file(const std::string& name) {
        files.push_back(path + "/" + name);
        return files.back();
    }
    std::string path;
    std::vector<std::string> files;
};

std::string csvField(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Each quote is doubled and the whole field quoted: say "hi" becomes "say ""hi""".
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

bool readTemplate(const std::string& path, std::string* xml) {
    // gzread reads compressed and plain files alike.
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buf[8192];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        xml->append(buf, size_t(n));
    // gzread returns 0 at end of file and a negative value on error, so only a clean end counts as
    // success.
    const bool ok = n == 0;
    gzclose(f);
    return ok;
}

std::string xmlUnescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const size_t end = s.find(';', i);
        if (end == std::string::npos) {
            out += s[i];
            continue;
        }
        const std::string ent = s.substr(i + 1, end - i - 1);
        // Only these five named entities are decoded; a numeric or unknown entity, or an & with no
        // later ;, is copied unchanged. "a&amp;b" becomes "a&b".
        if (ent == "amp")
            out += '&';
        else if (ent == "lt")
            out += '<';
        else if (ent == "gt")
            out += '>';
        else if (ent == "quot")
            out += '"';
        else if (ent == "apos")
            out += '\'';
        else
            out += s.substr(i, end - i + 1);
        i = end;
    }
    return out;
}

} // namespace

std::string lbToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one forms one code point: D83D DE00 gives ((0x3D <<
        // 10) + 0x200) + 0x10000 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD; // a lone surrogate
        }
        // The code point's size picks one to four bytes; 0x1F600 takes the four-byte form F0 9F 98
        // 80.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string lbFromUtf8(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t c = 0xFFFD;
        size_t len = 1;
        // The lead byte's top bits give the sequence length; a stray continuation byte or a
        // sequence cut off at the end yields U+FFFD and advances one byte.
        if (b < 0x80) {
            c = b;
        } else if ((b >> 5) == 6 && i + 1 < text.size()) {
            c = ((b & 0x1F) << 6) | (text[i + 1] & 0x3F);
            len = 2;
        } else if ((b >> 4) == 14 && i + 2 < text.size()) {
            c = ((b & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
            len = 3;
        } else if ((b >> 3) == 30 && i + 3 < text.size()) {
            c = ((b & 0x07) << 18) | ((text[i + 1] & 0x3F) << 12) | ((text[i + 2] & 0x3F) << 6) | (text[i + 3] & 0x3F);
            len = 4;
        }
        i += len;
        // Above the basic plane the point is split into a surrogate pair: 0x1F600 - 0x10000 =
        // 0xF600, giving D800 + 0x3D and DC00 + 0x200.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::vector<std::string> lbTemplateFields(const std::string& xml) {
    // Text objects name a field as <Field name="..."/>; barcodes and images as field="...".
    static const std::regex fieldRef(R"lb(<Field\s+name="([^"]*)"|\b(?:data_)?field="([^"]*)")lb");
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), fieldRef); it != std::sregex_iterator(); ++it) {
        const std::string name = xmlUnescape((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
        // Empty names are dropped and repeats keep only their first place, so the order is first
        // appearance in the XML, which is the index the bridge matches values by.
        if (!name.empty() && seen.insert(name).second)
            out.push_back(name);
    }
    return out;
}

LB_GlabelsDocument::LB_GlabelsDocument(const std::u16string& path, std::vector<std::string> fields) : m_path(path) {
    for (const std::string& f : fields) {
        m_names.push_back(lbFromUtf8(f));
        // Each field starts with an empty value, one per name.
        m_values.emplace_back();
    }
}

std::u16string LB_GlabelsDocument::subStringName(int i) const {
    return i >= 0 && i < int(m_names.size()) ? m_names[size_t(i)] : std::u16string();
}

std::u16string LB_GlabelsDocument::subStringValue(int i) const {
    return i >= 0 && i < int(m_values.size()) ? m_values[size_t(i)] : std::u16string();
}

void LB_GlabelsDocument::setSubStringValue(int i, const std::u16string& value) {
    if (i >= 0 && i < int(m_values.size()))
        m_values[size_t(i)] = value;
}

void LB_GlabelsDocument::setPrintSetup(const std::u16string& printer, int serializedLabels, int copies) {
    // Only stored; print reads them when it builds the job.
    m_printer = printer;
    m_serialized = serializedLabels;
    m_copies = copies;
}

bool LB_GlabelsDocument::mergeToPdf(const std::string& pdfPath, int labels) const {
    ScratchDir dir;
    if (dir.path.empty())
        return false;
    const std::string csv = dir.file("data.csv");
    {
        // The stream is closed when this block ends, so the CSV is complete on disk before the
        // batch program reads it.
        std::ofstream out(csv, std::ios::binary);
        for (size_t i = 0; i < m_names.size(); ++i)
            out << (i ? "," : "") << csvField(lbToUtf8(m_names[i]));
        out << "\n";
        for (size_t i = 0; i < m_values.size(); ++i)
            out << (i ? "," : "") << csvField(lbToUtf8(m_values[i]));
        out << "\n";
        if (!out)
            return false;
    }
    // A label count below 1 still asks for one copy.
    return runHelper({"glabels-3-batch", "--output=" + pdfPath, "--input=" + csv,
                      "--copies=" + std::to_string(std::max(labels, 1)), lbToUtf8(m_path)});
}

bool LB_GlabelsDocument::print(const std::u16string& jobName, int) {
    ScratchDir dir;
    if (dir.path.empty())
        return false;
    const std::string pdf = dir.file("label.pdf");
    // Serialized labels times copies, each at least 1: 3 and 2 give six copies of the one data
    // row.
    if (!mergeToPdf(pdf, std::max(m_serialized, 1) * std::max(m_copies, 1)))
        return false;
    std::vector<std::string> argv = {"lp", "-t", lbToUtf8(jobName)};
    // With no printer named, -d is left out and lp uses its default destination.
    if (!m_printer.empty()) {
        argv.push_back("-d");
        argv.push_back(lbToUtf8(m_printer));
    }
    // "--" ends lp's options, so a PDF path starting with a dash is read as a file.
    argv.push_back("--");
    argv.push_back(pdf);
    return runHelper(argv);
}

bool LB_GlabelsDocument::exportImage(const std::u16string& path, int width, int height) {
    ScratchDir dir;
    if (dir.path.empty())
        return false;
    const std::string pdf = dir.file("label.pdf");
    if (!mergeToPdf(pdf, 1))
        return false;
    const std::string prefix = dir.path + "/preview";
    // Registered so that pdftoppm's output (the prefix plus ".jpg", from -singlefile) is deleted
    // with the folder.
    dir.file("preview.jpg");
    std::vector<std::string> argv = {"pdftoppm", "-jpeg", "-singlefile", "-f", "1", "-l", "1"};
    // The page is scaled only when both sizes are positive; otherwise pdftoppm's own size is used.
    if (width > 0 && height > 0) {
        argv.insert(argv.end(), {"-scale-to-x", std::to_string(width), "-scale-to-y", std::to_string(height)});
    }
    argv.push_back(pdf);
    argv.push_back(prefix);
    if (!runHelper(argv))
        return false;
    // Written aside and moved into place, so a failure leaves the old image.
    const std::string target = lbToUtf8(path);
    const std::string staged = target + ".part";
    std::ifstream in(prefix + ".jpg", std::ios::binary);
    std::ofstream out(staged, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    out.close();
    // Any failed read, write or rename removes the staged file and leaves the target as it was.
    if (!in || !out || std::rename(staged.c_str(), target.c_str()) != 0) {
        std::remove(staged.c_str());
        return false;
    }
    return true;
}

LB_Document* LB_GlabelsEngine::document(int i) {
    // An index out of range gives null rather than failing.
    return i >= 0 && i < int(m_documents.size()) ? m_documents[size_t(i)].get() : nullptr;
}

LB_Document* LB_GlabelsEngine::open(const std::u16string& path) {
    if (path.empty())
        return nullptr;
    std::string xml;
    // A file that cannot be read, or lacks the "<Glabels-document" marker, is not taken as a
    // template.
    if (!readTemplate(lbToUtf8(path), &xml) || xml.find("<Glabels-document") == std::string::npos)
        return nullptr;
    // Each call adds a new document, even for a path already open; the unique_ptr keeps each
    // document's address fixed as the vector grows.
    m_documents.push_back(std::make_unique<LB_GlabelsDocument>(path, lbTemplateFields(xml)));
    return m_documents.back().get();
}

std::vector<std::u16string> LB_GlabelsEngine::printers() {
    std::string out;
    std::vector<std::u16string> names;
    // lpstat -e prints one destination name per line; if it fails or times out, the list is empty.
    if (!runHelper({"lpstat", "-e"}, &out))
        return names;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        // A last line with no newline is still taken whole.
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(start, end - start);
        if (!line.empty())
            names.push_back(lbFromUtf8(line));
        start = end + 1;
    }
    return names;
}

LB_Engine* LB_GlabelsProvider::getEngine() {
    // Made on the first call and kept for the life of the provider.
    if (!m_engine)
        m_engine = std::make_unique<LB_GlabelsEngine>();
    return m_engine.get();
}
