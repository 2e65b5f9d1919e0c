// Title screen, text pages and picture files on a 640 x 480 test screen.
// Saved pictures are read back by tests/files/bmptool.py (Python's struct,
// not Qt) and by ImageMagick's identify.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/canvas.h"
#include "platform/platform.h"
#include "support/screen_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string BmpTool = std::string(TEST_SOURCE_DIR) + "/tests/files/bmptool.py";

// A folder of its own for each test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "analemma-files-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(path_, error))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(path_, error);
    }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// The test program as another user may start it: a copy in a folder
// anybody may enter, for the build folder may lie where that user may not go.
class CopyOfSelf {
public:
    CopyOfSelf() {
        fs::permissions(dir_.Path(), fs::perms(0755));
        fs::copy_file(fs::read_symlink("/proc/self/exe"), Path());
    }
    std::string Path() const { return dir_ / "test_files"; }

private:
    TempDir dir_;
};

void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

struct CommandResult {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string output;
};

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// The whole framebuffer, copied.
struct Shot {
    int32_t W = 0, H = 0;
    std::vector<uint32_t> Pixels;
    uint32_t pixel(int32_t x, int32_t y) const { return Pixels[std::size_t(y) * W + x]; }
    friend bool operator==(const Shot&, const Shot&) = default;
};
Shot Screen() {
    const Platform::Surface s = Platform::Framebuffer();
    Shot shot{s.Width, s.Height, {}};
    for (int32_t y = 0; y < s.Height; ++y)
        shot.Pixels.insert(shot.Pixels.end(), s.Pixels + std::size_t(y) * s.Stride,
                           s.Pixels + std::size_t(y) * s.Stride + s.Width);
    return shot;
}
// The device colour of a framebuffer pixel.
DeviceColour FromPixel(uint32_t p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); }

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The pixels of a BMP file as Python's reader sees them.
struct Picture {
    int width = 0, height = 0, bits = 0;
    std::string rgb;  // R G B per pixel, top row first
    DeviceColour At(int x, int y) const {
        const size_t i = 3 * (size_t(y) * width + x);
        return DeviceColour(uint8_t(rgb[i])) | DeviceColour(uint8_t(rgb[i + 1])) << 8 |
               DeviceColour(uint8_t(rgb[i + 2])) << 16;
    }
};

Picture ReadWithPython(const std::string& bmp, const TempDir& dir) {
    const std::string raw = dir / "pixels.raw";
    const CommandResult result = RunCommand("python3 " + BmpTool + " read " + Quote(bmp) + " " + Quote(raw));
    Picture picture;
    EXPECT_EQ(result.status, 0) << result.output;
    std::istringstream(result.output) >> picture.width >> picture.height >> picture.bits;
    picture.rgb = ReadFile(raw);
    EXPECT_EQ(picture.rgb.size(), size_t(3) * picture.width * picture.height);
    return picture;
}

// Something in many colours, with text, lines and an ellipse.
void DrawScene() {
    for (int32_t i = 0; i < 16; ++i) {
        SetFillColour(255, i, i);
        FillRect(i * 40, 0, 40, 480);
    }
    SetFillColour(200, Gfx.White, Gfx.Black);
    FillRect(50, 60, 200, 120);
    DrawLine(0, 0, 639, 479, Gfx.LightRed);
    SetFillColour(255, Gfx.Yellow, Gfx.Blue);
    DrawEllipse(400, 300, 90, 40);
    SetFont("Courier", 12, 1);
    OutTextAt(60, 100, Win1252("Zeitgleichung äöüß"), Gfx.Black);
}

// Whether the column x holds anything else than white from row top to row
// bottom (both included), and white just above and below.
bool ColumnRun(int32_t x, int32_t top, int32_t bottom) {
    const DeviceColour white = 0xFFFFFF;
    if (top > 0 && GetPixel(x, top - 1) != white) return false;
    if (GetPixel(x, bottom + 1) != white) return false;
    for (int32_t y = top; y <= bottom; ++y)
        if (GetPixel(x, y) == white) return false;
    return true;
}

}  // namespace

// --- FileExists -----------------------------------------------------------

TEST(FileExistsTest, ReadableFilesOnly) {
    screen_fixture::OpenScreen();
    TempDir dir;
    WriteFile(dir / "text.txt", "Inhalt");
    WriteFile(dir / "readonly.txt", "Inhalt");
    chmod((dir / "readonly.txt").c_str(), 0444);
    fs::create_directory(dir / "folder");
    const struct {
        std::string name;
        bool exists;
    } cases[] = {
        {"", false},
        {dir / "text.txt", true},
        {dir / "readonly.txt", true},
        {dir / "folder", false},
        {dir / "missing.txt", false},
        {dir / "missing/text.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileExists(c.name), c.exists) << "'" << c.name << "'";
}

// A user who is not root: a file without write permission exists, one
// without read permission does not (and asking raises nothing).
TEST(FileExistsTest, PermissionsOfAnotherUser) {
    screen_fixture::OpenScreen();
    TempDir dir;
    chmod(dir.Path().c_str(), 0755);
    WriteFile(dir / "readonly.txt", "Inhalt");
    chmod((dir / "readonly.txt").c_str(), 0444);
    WriteFile(dir / "secret.txt", "Inhalt");
    chmod((dir / "secret.txt").c_str(), 0000);
    const CopyOfSelf copy;
    const std::string self = copy.Path();
    const std::string prefix =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    if (geteuid() == 0 && RunCommand(prefix + "true").status != 0)
        GTEST_SKIP() << "no unprivileged user available through setpriv";
    EXPECT_EQ(RunCommand(prefix + self + " --child exists " + Quote(dir / "readonly.txt")).status, 0);
    EXPECT_EQ(RunCommand(prefix + self + " --child exists " + Quote(dir / "secret.txt")).status, 1);
}

// --- Text pages -----------------------------------------------------------

class TextPageTest : public ScreenTest {
protected:
    // The page drawn from a file of these bytes.
    Shot PageFromFile(const std::string& bytes, int32_t size = 10) {
        screen_fixture::StandardScreen();
        WriteFile(dir / "page.txt", bytes);
        ShowTextPage(dir / "page.txt", size);
        return Screen();
    }
    // The same page drawn line by line, from the lines the file should give.
    Shot PageOfLines(const std::vector<std::string>& lines, int32_t size = 10) {
        screen_fixture::StandardScreen();
        SetFillColour(255, Gfx.White, Gfx.White);
        FillRect(0, 0, MaxX(), MaxY());
        SetTextAlign(0, 0);
        SetFont("Courier", size, 0);
        WriteLine("");
        for (const auto& line : lines) WriteLine(line);
        return Screen();
    }
    TempDir dir;
};

TEST_F(TextPageTest, LineEndsCtrlZAndLongLines) {
    const std::string x65535(65535, 'x');  // the CR then falls on the end of a read chunk
    const std::string longLine(100000, 'w');
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "Erste\r\nZweite\r\n", {"Erste", "Zweite"}},
        {"LF, last line without end", "Erste\nZweite", {"Erste", "Zweite"}},
        {"lone CR dropped", "Ers\rte\nZwei\r", {"Erste", "Zwei"}},
        {"CR CR LF", "Erste\r\r\nZweite", {"Erste", "Zweite"}},
        {"empty lines", "Erste\n\n\r\nVierte\n", {"Erste", "", "", "Vierte"}},
        {"Ctrl-Z ends the file", std::string("Erste\nZwei\x1a") + "te\nDritte\n", {"Erste", "Zwei"}},
        {"Ctrl-Z at once", "\x1a" "Erste\n", {}},
        {"empty file", "", {}},
        {"Windows-1252 umlauts", "\xc4rger \xfc" "ber Stra\xdf" "en\r\n", {Win1252("Ärger über Straßen")}},
        {"CR LF across a read chunk", x65535 + "\r\ny\n", {x65535, "y"}},
        {"a line of 100000 characters", longLine + "\nEnde\n", {longLine, "Ende"}},
    };
    for (const auto& c : cases) {
        const Shot expected = PageOfLines(c.lines);
        EXPECT_TRUE(PageFromFile(c.bytes) == expected) << c.what;
    }
    // The comparison sees lines: a page with a line less or a line more differs.
    EXPECT_FALSE(PageFromFile("Erste\nZweite\n") == PageOfLines({"Erste"}));
    EXPECT_FALSE(PageFromFile("Ers\rte\n") == PageOfLines({"Ers", "te"}));
}

TEST_F(TextPageTest, FontBackButPageMeasuresKept) {
    SetFont("Courier", 24, 0);
    const int32_t pageHeight = Gfx.CharHeight, pageWidth = Gfx.CharWidth;
    screen_fixture::StandardScreen();
    SetFont("Courier", 10, 1);
    OutTextAt(100, 100, "Probe", Gfx.Black);
    const Shot before = Screen();
    WriteFile(dir / "page.txt", "Seite\n");
    ShowTextPage(dir / "page.txt", 24);
    EXPECT_TRUE(Win.TextPageShown);
    EXPECT_EQ(Gfx.CharHeight, pageHeight);
    EXPECT_EQ(Gfx.CharWidth, pageWidth);
    EXPECT_EQ(Canvas.FontName, "Courier");
    EXPECT_EQ(Canvas.FontSize, 10);
    EXPECT_TRUE(Canvas.FontBold);
    EXPECT_EQ(Gfx.HorizAlign, 0);
    EXPECT_EQ(Gfx.VertAlign, 0);
    EXPECT_FALSE(Gfx.FrameSolid);
    EXPECT_EQ(Gfx.FrameColour, Gfx.White);
    // The restored font draws as before the page.
    ClearScreen();
    OutTextAt(100, 100, "Probe", Gfx.Black);
    EXPECT_TRUE(Screen() == before);
}

TEST_F(TextPageTest, MissingFileChangesNothing) {
    SetCursor(33, 44);
    const Shot before = Screen();
    ShowTextPage(dir / "missing.txt", 10);
    EXPECT_FALSE(Win.TextPageShown);
    EXPECT_TRUE(Screen() == before);
    EXPECT_EQ(Gfx.CursorX, 33);
    EXPECT_EQ(Gfx.CursorY, 44);
}

// --- Title screen ---------------------------------------------------------

class TitleTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SetFont("Courier", 16, 1);
        h16 = Gfx.CharHeight;
        SetFont("Courier", 12, 0);
        h12 = Gfx.CharHeight;
        screen_fixture::StandardScreen();
    }
    int32_t h16 = 0, h12 = 0;  // measured heights of the two title fonts, pixels
    TempDir dir;
};

// Lower edges: title 2 h16, subtitle 3 h16, version line 3 h16 + h12, body
// lines h12 apart below it (38, 57, 72, 87, 102 for heights 19 and 15).
TEST_F(TitleTest, LayoutFromMeasuredFontHeights) {
    const std::string version = "25. Februar 2015";
    WriteFile(dir / "title.txt", "Analemma\r\nDie Zeitgleichung\r\nZeile eins\r\nZeile zwei\r\n");
    const int32_t middle = MaxX() / 2;
    const int32_t titleY = 2 * h16, subtitleY = 3 * h16, versionY = 3 * h16 + h12;
    const int32_t body1Y = versionY + h12, body2Y = versionY + 2 * h12;

    SetTextBackground(Gfx.Yellow);  // makes the text cells visible
    ShowTitle(dir / "title.txt", "Courier", version, Gfx.Black);
    const Shot drawn = Screen();
    EXPECT_EQ(Gfx.CursorX, 0);
    EXPECT_EQ(Gfx.CursorY, body2Y + h12);
    EXPECT_EQ(Canvas.FontSize, 12);
    EXPECT_FALSE(Canvas.FontBold);
    EXPECT_EQ(Gfx.HorizAlign, 0);
    EXPECT_EQ(Gfx.VertAlign, 0);
    // The centred cells stack from the title's top to the version line's
    // lower edge; the body lines begin at the left edge below them.
    EXPECT_TRUE(ColumnRun(middle, titleY - h16, versionY - 1));
    EXPECT_TRUE(ColumnRun(0, body1Y - h12, body2Y - 1));

    // The same texts placed by hand at the expected lower edges.
    screen_fixture::StandardScreen();
    SetTextBackground(Gfx.Yellow);
    SetFont("Courier", 16, 1);
    SetTextAlign(1, 0);
    OutTextAt(middle, titleY, "Analemma", Gfx.Black);
    OutTextAt(middle, subtitleY, "Die Zeitgleichung", Gfx.Black);
    SetFont("Courier", 12, 0);
    OutTextAt(middle, versionY, "(Version: 25. Februar 2015)", Gfx.Black);
    SetTextAlign(0, 0);
    OutTextAt(0, body1Y, "Zeile eins", Gfx.Black);
    OutTextAt(0, body2Y, "Zeile zwei", Gfx.Black);
    EXPECT_TRUE(drawn == Screen());
}

TEST_F(TitleTest, OneLineFileDrawsTheTitleOnly) {
    WriteFile(dir / "title.txt", "Analemma");
    SetTextBackground(Gfx.Yellow);
    const int32_t heightAtEntry = Gfx.CharHeight;
    ShowTitle(dir / "title.txt", "Courier", "1", Gfx.Black);
    EXPECT_TRUE(ColumnRun(MaxX() / 2, h16, 2 * h16 - 1));
    EXPECT_EQ(Canvas.FontSize, 16);
    EXPECT_TRUE(Canvas.FontBold);
    EXPECT_EQ(Gfx.HorizAlign, 1);
    EXPECT_EQ(Gfx.CursorX, 0);
    EXPECT_EQ(Gfx.CursorY, 2 * heightAtEntry);  // placed at entry, never moved after
}

TEST_F(TitleTest, MissingFileDrawsNothing) {
    SetCursor(12, 34);
    const Shot before = Screen();
    ShowTitle(dir / "missing.txt", "Courier", "1", Gfx.Black);
    EXPECT_TRUE(Screen() == before);
    EXPECT_EQ(Gfx.CursorX, 12);
    EXPECT_EQ(Gfx.CursorY, 34);
    EXPECT_EQ(Canvas.FontSize, 10);
}

// A read error after the file was opened reaches the caller, naming the file.
TEST_F(TitleTest, ReadErrorRaises) {
    const std::string name = "/proc/self/mem";  // opens, but reading at 0 fails
    ASSERT_TRUE(FileExists(name));
    try {
        ShowTitle(name, "Courier", "1", Gfx.Black);
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_TRUE(Contains(error.what(), name)) << error.what();
    }
}

// --- Saving pictures ------------------------------------------------------

class PictureTest : public ScreenTest {
protected:
    void TearDown() override { Gfx.ColourMode = 1; }
    TempDir dir;
};

TEST_F(PictureTest, SavedPixelsEqualTheScreen) {
    DrawScene();
    const std::string name = dir / "bild.bmp";
    WriteFile(name, "an older file of that name");
    SavePicture(name, 0, 0, 639, 479);
    const Picture whole = ReadWithPython(name, dir);
    ASSERT_EQ(whole.width, 640);
    ASSERT_EQ(whole.height, 480);
    EXPECT_EQ(whole.bits, 24);
    int64_t differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) differing += whole.At(x, y) != GetPixel(x, y);
    EXPECT_EQ(differing, 0);
    const CommandResult identify = RunCommand("identify -format '%m %w %h' " + Quote(name));
    EXPECT_EQ(identify.output, "BMP3 640 480");  // the Windows 3 kind, uncompressed

    // A rectangle elsewhere: its first corner becomes the picture's (0, 0).
    SavePicture(name, 10, 20, 109, 69);
    const Picture part = ReadWithPython(name, dir);
    ASSERT_EQ(part.width, 100);
    ASSERT_EQ(part.height, 50);
    differing = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) differing += part.At(x, y) != GetPixel(10 + x, 20 + y);
    EXPECT_EQ(differing, 0);
}

// On a large screen the picture has the screen's own pixels, twice the
// program's both ways at 3840 x 2160, and comes back at its size.
TEST_F(PictureTest, OnALargeScreenTheScreensOwnPixels) {
    screen_fixture::OpenScreen(3840, 2160);
    screen_fixture::StandardScreen();
    ASSERT_EQ(PixelRatio(), 2.0);
    DrawScene();
    const std::string name = dir / "gross.bmp";
    SavePicture(name, 0, 0, MaxX(), MaxY());
    const Picture whole = ReadWithPython(name, dir);
    ASSERT_EQ(whole.width, 3840);
    ASSERT_EQ(whole.height, 2160);
    const Platform::Surface screen = Platform::Framebuffer();
    int64_t differing = 0;
    for (int y = 0; y < 2160; ++y)
        for (int x = 0; x < 3840; ++x)
            differing += whole.At(x, y) != ColourOfPixel(screen.Pixels[int64_t(y) * screen.Stride + x]);
    EXPECT_EQ(differing, 0);
    // A rectangle of the program's pixels is twice as many of the picture's.
    SavePicture(name, 10, 20, 109, 69);
    const Picture part = ReadWithPython(name, dir);
    EXPECT_EQ(part.width, 200);
    EXPECT_EQ(part.height, 100);
    // Drawn back at (0, 0), the whole picture covers the whole screen again.
    SavePicture(name, 0, 0, MaxX(), MaxY());
    ClearScreen();
    DrawPicture(name, 0, 0);
    differing = 0;
    for (int y = 0; y < 2160; ++y)
        for (int x = 0; x < 3840; ++x)
            differing += whole.At(x, y) != ColourOfPixel(screen.Pixels[int64_t(y) * screen.Stride + x]);
    EXPECT_EQ(differing, 0);
    screen_fixture::OpenScreen(Width, Height);
}

TEST_F(PictureTest, MonochromeModeWritesOneBit) {
    DrawScene();
    Gfx.ColourMode = 0;
    const std::string name = dir / "mono.bmp";
    SavePicture(name, 0, 0, 639, 479);
    const Picture mono = ReadWithPython(name, dir);
    ASSERT_EQ(mono.width, 640);
    ASSERT_EQ(mono.height, 480);
    EXPECT_EQ(mono.bits, 1);
    int64_t differing = 0, white = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const DeviceColour expected = GetPixel(x, y) == 0xFFFFFF ? 0xFFFFFF : 0;
            differing += mono.At(x, y) != expected;
            white += expected != 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(white, 0);
    EXPECT_LT(white, 640 * 480);
}

// A save that cannot be done raises, names the file and the reason, and
// leaves no file behind.
TEST_F(PictureTest, FailedSavesRaise) {
    WriteFile(dir / "datei", "keine Bilder");
    fs::create_directory(dir / "ordner");
    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {dir / "fehlt/bild.bmp", Win1252("existiert nicht")},
        {dir / "datei/bild.bmp", Win1252("ist kein Ordner")},
        {dir / "ordner", Win1252("Ordner dieses Namens")},
    };
    for (const auto& c : cases) {
        try {
            SavePicture(c.name, 0, 0, MaxX(), MaxY());
            ADD_FAILURE() << "no error for " << c.name;
        } catch (const FileError& error) {
            EXPECT_TRUE(Contains(error.what(), c.name)) << error.what();
            EXPECT_TRUE(Contains(error.what(), c.reason)) << error.what();
        }
    }
    EXPECT_EQ(ReadFile(dir / "datei"), "keine Bilder");
    EXPECT_TRUE(fs::is_directory(dir / "ordner"));
    EXPECT_TRUE(fs::is_empty(dir / "ordner"));
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 2u);
    EXPECT_THROW(SavePicture(dir / "leer.bmp", 10, 10, 9, 20), FileError);
    EXPECT_FALSE(fs::exists(dir / "leer.bmp"));
}

// Run by a user who may not write in the folder: the older file of that
// name stays as it was, and nothing else appears in the folder.
TEST_F(PictureTest, FolderWithoutWritePermission) {
    const std::string name = dir / "bild.bmp";
    WriteFile(name, "the older picture");
    chmod(name.c_str(), 0666);  // the file itself may be written by anybody
    std::string prefix;
    if (geteuid() == 0) {
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        if (RunCommand(prefix + "true").status != 0)
            GTEST_SKIP() << "running as root and no unprivileged user available through setpriv";
        chmod(dir.Path().c_str(), 0755);  // root's folder: others may read, not write
    } else {
        chmod(dir.Path().c_str(), 0555);
    }
    const CopyOfSelf copy;
    const CommandResult child = RunCommand(prefix + copy.Path() + " --child save " + Quote(name));
    chmod(dir.Path().c_str(), 0700);
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_TRUE(Contains(child.output, name)) << child.output;
    EXPECT_TRUE(Contains(child.output, Win1252("keine Schreibberechtigung"))) << child.output;
    EXPECT_EQ(ReadFile(name), "the older picture");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"bild.bmp"});
}

// A write that fails half way (here: a file size limit, as a full disk
// would) keeps the older file whole.
TEST_F(PictureTest, WriteFailureKeepsTheOlderFile) {
    const std::string name = dir / "bild.bmp";
    const std::string older(5000, 'o');
    WriteFile(name, older);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const CommandResult child = RunCommand(self + " --child save-limited " + Quote(name));
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_TRUE(Contains(child.output, name)) << child.output;
    EXPECT_TRUE(Contains(child.output, Win1252("zu groß"))) << child.output;
    EXPECT_EQ(ReadFile(name), older);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"bild.bmp"});
}

// --- Drawing pictures -----------------------------------------------------

TEST_F(PictureTest, DrawnAtItsPlaceOrCentred) {
    DrawScene();
    const std::string name = dir / "bild.bmp";
    SavePicture(name, 100, 50, 299, 149);  // 200 x 100
    const Shot scene = Screen();
    const auto matches = [&](int32_t left, int32_t top) {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (GetPixel(left + x, top + y) != FromPixel(scene.pixel(100 + x, 50 + y)))
                    return false;
        return true;
    };
    ClearScreen();
    DrawPicture(name, 5, 5);
    EXPECT_TRUE(matches(5, 5));
    EXPECT_EQ(GetPixel(4, 4), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(205, 105), 0xFFFFFFu);

    Win.PictureFileName = name;
    ClearScreen();
    DrawPicture(name, 5, 5);
    EXPECT_TRUE(matches(219, 189));  // (639 - 200) div 2, (479 - 100) div 2

    const std::string other = dir / "anders.bmp";
    fs::copy_file(name, other);
    ClearScreen();
    DrawPicture(other, 5, 5);
    EXPECT_TRUE(matches(5, 5));
}

// Pictures written by another program: 24 bits wider than the screen
// (centred, so cut at both sides), 1 bit, and 8 bits run-length coded (the
// desktop read those through Qt, the other platforms refused them).
TEST_F(PictureTest, ForeignPictures) {
    const std::string wide = dir / "breit.bmp";
    ASSERT_EQ(RunCommand("python3 " + BmpTool + " stripes " + Quote(wide) + " 1000 50").status, 0);
    Win.PictureFileName = wide;
    DrawPicture(wide, 0, 0);
    const auto stripe = [](int x, int y) { return DeviceColour(x % 256) | (x / 256) << 8 | (y % 256) << 16; };
    const int32_t left = -180, top = (479 - 50) / 2;  // (639 - 1000) div 2 truncates toward zero
    EXPECT_EQ(GetPixel(0, top), stripe(0 - left, 0));
    EXPECT_EQ(GetPixel(639, top + 49), stripe(639 - left, 49));
    EXPECT_EQ(GetPixel(320, top + 20), stripe(320 - left, 20));
    EXPECT_EQ(GetPixel(320, top - 1), 0xFFFFFFu);

    const std::string checker = dir / "schach.bmp";
    ASSERT_EQ(RunCommand("python3 " + BmpTool + " checker " + Quote(checker) + " 21 13").status, 0);
    ClearScreen();
    DrawPicture(checker, 30, 40);
    int differing = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 21; ++x)
            differing += GetPixel(30 + x, 40 + y) != ((x + y) % 2 == 0 ? 0xFFFFFFu : 0u);
    EXPECT_EQ(differing, 0);

    const std::string coded = dir / "gepackt.bmp";
    ASSERT_EQ(RunCommand("python3 " + BmpTool + " runs " + Quote(coded) + " 30 7").status, 0);
    ClearScreen();
    DrawPicture(coded, 50, 60);
    const DeviceColour colours[] = {0x0000FFu, 0x00FF00u, 0xFF0000u, 0xFFFFFFu};
    differing = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 30; ++x) differing += GetPixel(50 + x, 60 + y) != colours[(x / 4 + y) % 4];
    EXPECT_EQ(differing, 0);
}

TEST_F(PictureTest, InvalidBitmapRaisesNamingTheFile) {
    const std::string text = dir / "text.bmp";
    WriteFile(text, "Das ist kein Bild.\n");
    const std::string cut = dir / "abgeschnitten.bmp";
    ASSERT_EQ(RunCommand("python3 " + BmpTool + " stripes " + Quote(cut) + " 100 100").status, 0);
    fs::resize_file(cut, 2000);
    for (const std::string& name : {text, cut}) {
        const Shot before = Screen();
        try {
            DrawPicture(name, 0, 0);
            ADD_FAILURE() << "no error for " << name;
        } catch (const FileError& error) {
            EXPECT_TRUE(Contains(error.what(), name)) << error.what();
        }
        EXPECT_TRUE(Screen() == before);
    }
    const Shot before = Screen();
    EXPECT_NO_THROW(DrawPicture(dir / "missing.bmp", 0, 0));
    EXPECT_TRUE(Screen() == before);
}

// --- Screen set-up --------------------------------------------------------

TEST_F(PictureTest, InitScreen) {
    // Names that would raise if they were read.
    Win.TextFileName = "/proc/self/mem";
    Win.PictureFileName = "/proc/self/mem";
    DrawScene();
    EXPECT_NO_THROW(InitScreen(false, false, "Courier", 10, 0));
    EXPECT_EQ(Canvas.FontName, "Courier");
    EXPECT_EQ(Canvas.FontSize, 10);
    EXPECT_FALSE(Canvas.FontBold);
    EXPECT_EQ(GetPixel(5, 5), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(400, 300), 0xFFFFFFu);

    SetFont("Courier", 10, 0);
    const int32_t pageHeight = Gfx.CharHeight;
    WriteFile(dir / "seite.txt", "Eine Seite\n");
    ASSERT_EQ(RunCommand("python3 " + BmpTool + " checker " + Quote(dir / "bild.bmp") + " 21 13").status, 0);
    Win.TextFileName = dir / "seite.txt";
    Win.PictureFileName = dir / "bild.bmp";
    Win.TextPageShown = false;
    InitScreen(true, true, "Courier", 14, 1);
    EXPECT_TRUE(Win.TextPageShown);
    EXPECT_EQ(Gfx.CharHeight, pageHeight);  // the page is always 10 points
    EXPECT_EQ(Canvas.FontSize, 14);
    EXPECT_TRUE(Canvas.FontBold);
    // The picture over the page, centred: (639 - 21) div 2, (479 - 13) div 2.
    EXPECT_EQ(GetPixel(309, 233), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(310, 233), 0u);
}
