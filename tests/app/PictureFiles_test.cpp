// Picture files written beside their targets and renamed over them: what a
// target may be (links, read-only files, things that are no files, long
// names), a disk that fills, and the temporary files that a signal or an
// earlier end of the program leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include "Exception.h"
#include "TApplication.h"
#include "TAutomation.h"
#include "TBitmap.h"
#include "TPictureFile.h"
#include "TTemporaryFiles.h"
#include "TVectorPicture.h"

namespace {

namespace fs = std::filesystem;

class TSilent : public TAutomation {
  public:
    void Run() override {}
    int QuestionBox(const String &, const String &, int) override { return IDOK; }
    void InformationBox(const String &, const String &) override {}
    void ErrorBox(const String &, const String &) override {}
};

class PictureFilesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        static TSilent silent;
        if (!TApplication::Automation()) TApplication::InstallAutomation(&silent);
        Application->Initialize(); // fonts for the vector pictures' texts
    }
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tarnell-pictures-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    String Path(const String &Name) const { return (dir_ / Name).string(); }
    // The temporary files in the folder.
    std::vector<String> Leftovers(const fs::path &Folder) const
    {
        std::vector<String> found;
        for (const auto &entry : fs::directory_iterator(Folder))
            if (entry.path().filename().string().find(".tarnell-") != String::npos)
                found.push_back(entry.path().filename().string());
        return found;
    }
    fs::path dir_;
};

String Bytes(const String &Path, std::size_t Count = 8)
{
    std::ifstream in(Path, std::ios::binary);
    String bytes(Count, '\0');
    in.read(bytes.data(), std::streamsize(Count));
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

const String PngSignature = "\x89PNG\r\n\x1a\n";

// Noise compresses badly: a picture of about four bytes a pixel.
TBitmap Noise(int Width, int Height)
{
    TBitmap bitmap(Width, Height);
    std::mt19937 random(5);
    for (std::size_t i = 0; i < bitmap.PixelCount(); ++i)
        bitmap.Bits()[i] = 0xFF000000u | (random() & 0xFFFFFF);
    return bitmap;
}

String WritePng(const String &Path)
{
    try {
        TPictureFile::WritePng(Path, TBitmap(20, 10), {{"Title", "t"}});
    } catch (const Exception &E) {
        return E.Message;
    }
    return "";
}

TEST_F(PictureFilesTest, ATargetIsWrittenThroughItsLinksOrLeftAlone)
{
    const String old = Path("old.png");
    std::ofstream(old) << "old";
    const String folder = Path("folder.png");
    fs::create_directory(folder);
    ASSERT_EQ(mkfifo(Path("pipe.png").c_str(), 0600), 0);
    const String readOnly = Path("read-only.png");
    std::ofstream(readOnly) << "old";
    chmod(readOnly.c_str(), 0444);
    fs::create_symlink("old.png", Path("link.png"));
    fs::create_symlink(Path("link.png"), Path("link-to-link.png"));
    fs::create_symlink("made.png", Path("dangling.png"));
    fs::create_symlink("loop-b.png", Path("loop-a.png"));
    fs::create_symlink("loop-a.png", Path("loop-b.png"));
    fs::create_symlink("read-only.png", Path("link-to-read-only.png"));
    std::ofstream(Path("good.png")) << "old";
    struct TCase {
        String Target;
        const char *Error; // the message's end; "" when written
        String Written;    // the file that must hold the PNG, or keep "old"
        bool LinkKept;     // Target is still a link
    };
    // clang-format off
    const TCase cases[] = {
        {Path("new.png"),              "",                                   Path("new.png"),   false},
        {old,                          "",                                   old,               false},
        {Path("link.png"),             "",                                   old,               true},
        {Path("link-to-link.png"),     "",                                   old,               true},
        {Path("dangling.png"),         "",                                   Path("made.png"),  true},
        {String(247, 'n') + ".png",    "",                                   "",                false},
        {String(251, 'n') + ".png",    "",                                   "",                false},
        {readOnly,                     ": Permission denied",                readOnly,          false},
        {Path("link-to-read-only.png"), ": Permission denied",               readOnly,          true},
        {folder,                       ": Is a directory",                   "",                false},
        {Path("pipe.png"),             ": not a regular file",               "",                false},
        {Path("good.png") + String(1, '\0') + ".png", ": No such file or directory", Path("good.png"), false},
        {String(252, 'n') + ".png",    ": File name too long",               "",                false},
        {Path("loop-a.png"),           ": Too many levels of symbolic links", "",               true},
    };
    // clang-format on
    for (const TCase &c : cases) {
        const String target = c.Target[0] == 'n' ? Path(c.Target) : c.Target;
        const String written = c.Written.empty() ? target : c.Written;
        SCOPED_TRACE("target " + target.substr(0, 120) + (target.size() > 120 ? "..." : ""));
        const String error = WritePng(target);
        std::error_code ignored;
        if (*c.Error) {
            EXPECT_EQ(error, "Cannot write " + target + c.Error);
            if (fs::is_regular_file(written, ignored)) {
                EXPECT_EQ(Bytes(written), "old");
            }
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(Bytes(written), PngSignature);
        }
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(target, ignored)), c.LinkKept);
        EXPECT_EQ(Leftovers(dir_), std::vector<String>());
    }
    EXPECT_TRUE(fs::is_fifo(Path("pipe.png")));
    // Read back, a pipe is no picture, and no reader waits for its writer.
    EXPECT_EQ(TPictureFile::Read(Path("pipe.png"), 20, 10), nullptr);
    EXPECT_TRUE(TPictureFile::Texts(Path("pipe.png")).empty());
    EXPECT_NE(TPictureFile::Read(old, 20, 10), nullptr);
    EXPECT_EQ(fs::status(readOnly).permissions() & fs::perms::all, fs::perms(0444));
}

// A disk that fills while the picture is written: every format reports the
// system's reason, keeps the older file and leaves nothing behind. Needs a
// small file system of its own, which only the superuser may mount.
TEST_F(PictureFilesTest, AFullDiskKeepsTheOlderFileAndSaysSo)
{
    const fs::path disk = dir_ / "disk";
    fs::create_directory(disk);
    if (mount("tarnell-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << "); run as root";
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        filler << String(40 * 1024, 'f');
    }
    const TBitmap noise = Noise(100, 100); // about 40 KB as a PNG
    struct TCase {
        const char *Name;
        std::function<void(const String &)> Write;
    };
    const TCase cases[] = {
        {"full.png", [&](const String &Path) { TPictureFile::WritePng(Path, noise, {}); }},
        {"full.svg",
         [](const String &Path) {
             TVectorPicture picture(Path, pfSvg, 800, 600, {{"Title", "full"}});
             for (int i = 0; i < 2000; ++i)
                 picture.Ellipse(Rect(i % 800, i % 600, i % 800 + 5, i % 600 + 5), clBlack, clWhite, psSolid);
             picture.Finish();
         }},
        {"full.pdf",
         [](const String &Path) {
             TVectorPicture picture(Path, pfPdf, 800, 600, {{"Title", "full"}});
             for (int i = 0; i < 20000; ++i)
                 picture.Line(TPoint{i % 800, i % 600}, TPoint{(i * 7) % 800, (i * 3) % 600}, TColor(i),
                              psSolid);
             picture.Finish();
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const String target = (disk / c.Name).string();
        std::ofstream(target) << "old";
        String error;
        try {
            c.Write(target);
        } catch (const Exception &E) {
            error = E.Message;
        }
        EXPECT_EQ(error, "Cannot write " + target + ": No space left on device");
        EXPECT_EQ(Bytes(target), "old");
        EXPECT_EQ(Leftovers(disk), std::vector<String>());
    }
    umount2(disk.c_str(), MNT_DETACH);
}

// Left-overs of a program that ended while writing: those of the same target
// older than a minute go with its next write; fresh ones, others' and files
// that only look alike stay.
TEST_F(PictureFilesTest, AWriteRemovesStaleTemporariesOfItsTarget)
{
    const String target = Path("plot.png");
    const String prefix = TTemporaryFiles::Prefix(target);
    EXPECT_EQ(prefix, ".plot.png.tarnell-");
    const std::time_t old = std::time(nullptr) - TTemporaryFiles::StaleSeconds - 5;
    struct TLeftover {
        String Name;
        bool Stale; // removed
        bool Folder = false;
    };
    const TLeftover leftovers[] = {
        {prefix + "a1B2c3", true},        {prefix + "fresh1", false},
        {prefix + "longer1", false},      {".other.png.tarnell-a1B2c3", false},
        {prefix + "folder", false, true},
    };
    for (const TLeftover &l : leftovers) {
        const String path = Path(l.Name);
        if (l.Folder)
            fs::create_directory(path);
        else
            std::ofstream(path) << "part";
        if (l.Name.find("fresh") != String::npos) continue;
        const timespec times[2] = {{old, 0}, {old, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    ASSERT_EQ(WritePng(target), "");
    for (const TLeftover &l : leftovers)
        EXPECT_EQ(fs::exists(Path(l.Name)), !l.Stale) << l.Name;
    // A name too long for the mark keeps a prefix of itself, whole characters.
    const String longName = Path(String(236, 'n') + "图例.png");
    const String cut = TTemporaryFiles::Prefix(longName);
    EXPECT_LE(cut.size() + 6, 255u);
    EXPECT_EQ(cut, "." + String(236, 'n') + "图.tarnell-");
}

// SIGINT, SIGTERM and SIGHUP while a temporary file exists: it is removed and
// the signal ends the program as before; a signal the program was started
// ignoring stays ignored. Each case is a program of its own, which finds the
// folder in the environment.
TEST(TemporaryFiles, ASignalThatEndsTheProgramRemovesItsTemporaryFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char *FolderVariable = "TARNELL_TEST_SIGNAL_FOLDER";
    if (!std::getenv(FolderVariable)) {
        std::string pattern = (fs::temp_directory_path() / "tarnell-signals-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        setenv(FolderVariable, pattern.c_str(), 1);
    }
    const fs::path folder = std::getenv(FolderVariable);
    const String target = (folder / "signal.png").string();
    struct TCase {
        int Signal;
        bool Ignored;
    };
    const TCase cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGHUP, true}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(String(strsignal(c.Signal)) + (c.Ignored ? ", ignored from the start" : ""));
        const auto writeAndSignal = [&] {
            if (c.Ignored) signal(c.Signal, SIG_IGN);
            String name;
            const int fd = TTemporaryFiles::Create(target, name);
            if (fd < 0 || write(fd, "part", 4) != 4) _exit(3);
            raise(c.Signal);
            _exit(access(name.c_str(), F_OK) == 0 ? 0 : 4);
        };
        if (c.Ignored)
            EXPECT_EXIT(writeAndSignal(), ::testing::ExitedWithCode(0), "");
        else
            EXPECT_EXIT(writeAndSignal(), ::testing::KilledBySignal(c.Signal), "");
        std::vector<String> left;
        for (const auto &entry : fs::directory_iterator(folder))
            left.push_back(entry.path().filename().string());
        EXPECT_EQ(left.size(), c.Ignored ? 1u : 0u);
        for (const String &name : left) {
            EXPECT_EQ(name.rfind(".signal.png.tarnell-", 0), 0u) << name;
            fs::remove(folder / name);
        }
    }
    fs::remove_all(folder);
    unsetenv(FolderVariable);
}

} // namespace
