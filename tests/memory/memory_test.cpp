// The memory platform itself (src/platform/memory): the script's events and
// answers as the program's handlers see them, the message loop's end, a new
// size, the text's measures and places against the desktop's, the files and
// the PNG coder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/memory/memory.h"
#include "platform/platform.h"

namespace {

// What the handlers saw, one line an event.
std::vector<std::string> Log;
// TicksSeen counts all ticks, nested ones included. TicksInsideModal counts those that ran while
// the main window was not active.
int TicksSeen = 0, TicksInsideModal = 0;
bool ActiveInsideModal = true;
int IdleTicksWanted = 0;  // ticks that say they idle (the rest draw)
std::function<void()> FirstTick;  // what the first tick does besides

void Record(const std::string& line) { Log.push_back(line); }

// Each handler turns its event into a line of Log, so a test can compare both order and content as
// plain strings. Tick writes no line. It works through the counters and FirstTick, which the tests
// set before they start the loop.
Platform::EventHandlers Recorder() {
    Platform::EventHandlers h;
    h.Created = [] { Record("created " + std::to_string(Platform::ClientWidth()) + "x" +
                            std::to_string(Platform::ClientHeight())); };
    h.Tick = [] {
        if (++TicksSeen == 1 && FirstTick) {
            // The function is copied because clearing FirstTick destroys the one it holds. What
            // runs here may open a question whose ticks come back into this handler. They find
            // TicksSeen above 1 and go past this block.
            const std::function<void()> first = FirstTick;
            FirstTick = nullptr;
            first();
        }
        if (!Platform::MainWindowActive()) {
            ++TicksInsideModal;
            ActiveInsideModal = false;
        }
        if (IdleTicksWanted > 0) {
            --IdleTicksWanted;
            Platform::IdleUntilInput();
        } else {
            // This is what makes the tick count as one that draws, which keeps the message loop
            // from ending.
            Platform::FillRect(0, 0, 0, 0, 0);
            Platform::MarkDirty(0, 0, 0, 0);
        }
    };
    h.KeyDown = [](uint16_t key, uint32_t shift) {
        Record("down " + std::to_string(key) + " " + std::to_string(shift) +
               (Platform::KeyRepeats() ? " repeat" : ""));
    };
    h.KeyChar = [](char code) {
        Record(std::string("char ") + code + (Platform::KeyRepeats() ? " repeat" : ""));
    };
    h.MouseMove = [](uint32_t shift, int32_t x, int32_t y) {
        Record("move " + std::to_string(shift) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    h.MouseDown = [](MouseButton b, uint32_t, int32_t x, int32_t y) {
        Record("press " + std::to_string(int(b)) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    h.Resized = [] { Record("resized " + std::to_string(Platform::Framebuffer().Width) + "x" +
                            std::to_string(Platform::Framebuffer().Height)); };
    return h;
}

// Puts the platform and this file's own state back to the start, so that tests don't depend on
// their order. The handlers must be set before the window is created, or the "created" line would
// be missing from Log. Events, answers and limits are queued after this call, since Reset comes
// first.
void Fresh(int32_t width = 320, int32_t height = 200) {
    Memory::Reset();
    Log.clear();
    TicksSeen = TicksInsideModal = IdleTicksWanted = 0;
    ActiveInsideModal = true;
    FirstTick = nullptr;
    Platform::SetEventHandlers(Recorder());
    Platform::CreateMainWindow(width, height);
}

TEST(MemoryEvents, TheScriptReachesTheHandlersInOrderWithItsRepeats) {
    Fresh();
    Memory::QueueKey(VK::KeyA, 'a');
    Memory::QueueKeyDown(VK::Left, ssShift, true);
    Memory::QueueKeyChar('x', true);
    // Text is turned into key presses: the capital B arrives with Shift held (66 1), the digit
    // without it (49 0), each followed by its character.
    Memory::QueueText("B1");
    Memory::QueueMouseMove(ssLeft, 5, 6);
    Memory::QueueMouseDown(MouseButton::Right, 0, 7, 8);
    // Far more than are needed. Ticks that idle let the loop end once the queue is empty.
    IdleTicksWanted = 1000;
    EXPECT_EQ(Platform::RunMessageLoop(), 0);
    const std::vector<std::string> expected = {
        "created 320x200", "down 65 0", "char a", "down 37 1 repeat", "char x repeat",
        "down 66 1", "char B", "down 49 0", "char 1", "move 8 5,6", "press 1 7,8"};
    EXPECT_EQ(Log, expected);
    // The mark of a repeat belongs to the event being handled and doesn't outlast the loop.
    EXPECT_FALSE(Platform::KeyRepeats());
    EXPECT_EQ(Memory::QueuedEvents(), 0u);
}

// The loop ends once nothing is left to come and a tick idled without
// drawing; a tick that draws keeps it going up to the limit.
TEST(MemoryEvents, TheLoopEndsWhenTheScriptIsOverOrAtTheLimit) {
    Fresh();
    IdleTicksWanted = 1000;
    Platform::RunMessageLoop();
    EXPECT_EQ(TicksSeen, 1);  // the first tick idled: nothing could follow
    Fresh();
    IdleTicksWanted = 0;  // every tick draws
    // Without a limit this loop would not end, as ticks that draw keep it going.
    Memory::SetTickLimit(25);
    Platform::RunMessageLoop();
    EXPECT_EQ(TicksSeen, 25);
    EXPECT_GE(Memory::Presents(), 25u);
}

// Inside a tick (the program asks from its ticks), ticks go on one level
// deeper while a question or an error box is open.
TEST(MemoryModal, QuestionsAreAnsweredInTurnWithTicksInsideAndTheirTexts) {
    Fresh();
    Platform::SetAskTextButtons({"OK", "Abbruch", "bricht ab"});
    Platform::SetAskTextNote("zu groß");
    // One answer for two questions, so the second finds none.
    Memory::AnswerInTurn({"42"});
    Memory::SetTicksInModal(3);
    IdleTicksWanted = 1000;
    // Static, because the lambda below captures nothing. The values are set again by assignment,
    // so the test starts the same when it is repeated in one process.
    static std::string first, second;
    static bool firstTaken, secondTaken;
    static int ticksInFirst;
    first = "1";
    second = "7";
    FirstTick = [] {
        // AskText takes the default from its last argument and writes the answer back to it. The
        // return value tells an answer from a cancelled question.
        firstTaken = Platform::AskText("Faktor?", "Hinweis", "Analemma", first);
        ticksInFirst = TicksInsideModal;
        // The answers used up: the next question is cancelled, its default kept.
        secondTaken = Platform::AskText("Noch?", "", "Analemma", second);
        Platform::ShowError("Fehler", "Die Zahl ist zu groß.");
    };
    Platform::RunMessageLoop();
    EXPECT_TRUE(firstTaken);
    EXPECT_EQ(first, "42");
    EXPECT_EQ(ticksInFirst, 3);
    EXPECT_FALSE(secondTaken);
    EXPECT_EQ(second, "7");
    // Three ticks for each of three boxes: the answered question, the cancelled one and the error
    // box.
    EXPECT_EQ(TicksInsideModal, 9);
    EXPECT_FALSE(ActiveInsideModal);
    EXPECT_TRUE(Platform::MainWindowActive());
    const auto& asked = Memory::QuestionsAsked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].Prompt, "Faktor?");
    EXPECT_EQ(asked[0].Hint, "Hinweis");
    // The default is recorded as it was when the question was asked, although first holds "42" by
    // now.
    EXPECT_EQ(asked[0].Default, "1");
    EXPECT_EQ(asked[0].Note, "zu groß");
    EXPECT_EQ(asked[0].Buttons.Cancel, "Abbruch");
    EXPECT_EQ(asked[1].Default, "7");
    ASSERT_EQ(Memory::ErrorsShown().size(), 1u);
    EXPECT_EQ(Memory::ErrorsShown()[0].Title, "Fehler");
    EXPECT_EQ(Memory::ErrorsShown()[0].MessageUtf8, "Die Zahl ist zu groß.");
}

// A new size: a white framebuffer of it and Resized; during
// SleepTakingInput only after the wait, the keys meanwhile at once.
TEST(MemoryScreen, ANewSizeWaitsForTheEndOfAnInputWait) {
    Fresh(320, 200);
    Platform::Surface s = Platform::Framebuffer();
    // A black pixel in the old framebuffer. Finding white at the same index after the resize shows
    // that the old content was not carried over.
    s.Pixels[5] = 0xFF000000u;
    Memory::QueueKey(VK::KeyA, 'a');
    Memory::QueueResize(640, 400);
    static bool sawKey = false;
    // Set again here because the static keeps its value when the test is repeated in one process.
    sawKey = false;
    const bool ended = Platform::SleepTakingInput(5, [] {
        // Once true, sawKey stays true. The key's line must be the last in the log at some call,
        // so this also shows that the resize had not been handled by then.
        sawKey = sawKey || (!Log.empty() && Log.back() == "char a");
        // False lets the wait go on. It runs its full time, and SleepTakingInput then returns
        // false itself.
        return false;
    });
    EXPECT_FALSE(ended);
    EXPECT_TRUE(sawKey);
    ASSERT_FALSE(Log.empty());
    EXPECT_EQ(Log.back(), "resized 640x400");
    // The surface is fetched again, since the one from before describes the old size.
    s = Platform::Framebuffer();
    EXPECT_EQ(s.Width, 640);
    EXPECT_EQ(s.Height, 400);
    EXPECT_EQ(s.Pixels[5], 0xFFFFFFFFu);
    // The same size again is no change.
    Memory::Resize(640, 400);
    EXPECT_EQ(Log.back(), "resized 640x400");
    // The last line would look the same after a second event, so the lines are counted.
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "resized 640x400"), 1);
}

TEST(MemoryScreen, TheRatioOfALargeScreen) {
    Fresh(3840, 2160);
    // Client sizes are the framebuffer's divided by the ratio: 3840 / 2 = 1920 and 2160 / 2 =
    // 1080.
    EXPECT_EQ(Platform::PixelRatio(), 2.0);
    EXPECT_EQ(Platform::ClientWidth(), 1920);
    EXPECT_EQ(Platform::ClientHeight(), 1080);
    Memory::Reset();
    // This has to come after Reset and before the window, whose size of 0 by 0 takes the screen's.
    Memory::SetScreenSize(1280, 720);
    Platform::CreateMainWindow(0, 0);  // full screen
    EXPECT_EQ(Platform::Framebuffer().Width, 1280);
    EXPECT_EQ(Platform::PixelRatio(), 1.0);
}

// ---- text

// The desktop's measures of the Liberation fonts (Qt with full hinting):
// each of ascent and descent rounded from the font's own, the line height
// their sum, whole-pixel advances.
TEST(MemoryText, TheDesktopsMeasures) {
    Fresh();
    const struct {
        const char* name;
        int32_t pixels;
        bool bold;
        // The descent is the height less the ascent, 11 - 8 = 3 in the first row. hello is the
        // advance of the 16-character text below, so for the Courier rows it is 16 times
        // charWidth: 16 * 6 = 96.
        int32_t charWidth, height, ascent, hello;
    } cases[] = {
        {"Courier", 10, false, 6, 11, 8, 96},   {"Courier New", 14, true, 8, 16, 12, 128},
        {"Courier", 32, false, 19, 37, 27, 304}, {"Arial", 12, false, 7, 14, 11, 87},
        {"MS Sans Serif", 16, false, 10, 17, 14, 114}, {"System", 12, true, 7, 14, 11, 88},
        {"Helvetica", 40, false, 24, 44, 36, 283},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.pixels));
        ASSERT_TRUE(Platform::SetFont(c.name, c.pixels, c.bold));
        const Platform::FontMetrics m = Platform::CurrentFontMetrics();
        EXPECT_EQ(m.CharWidth, c.charWidth);
        EXPECT_EQ(m.Height, c.height);
        EXPECT_EQ(m.Ascent, c.ascent);
        EXPECT_EQ(Platform::TextAdvance("Hello, World 1.5"), c.hello);
        // The single advances must add up to the whole text's, so no kerning or fraction of a
        // pixel may come in between characters.
        int32_t sum = 0;
        for (char ch : std::string("Hello, World 1.5")) sum += Platform::CharAdvance(ch);
        EXPECT_EQ(sum, c.hello);
    }
}

// The box around what was drawn, with Right and Bottom inclusive. With nothing drawn, Left stays
// above Right and Top above Bottom.
struct Ink {
    int32_t Left = INT32_MAX, Top = INT32_MAX, Right = -1, Bottom = -1;
};
// Whatever is not pure white counts as ink, half-covered edge pixels too. This works on a
// framebuffer that was white before the drawing. Stride is counted in pixels, not bytes.
Ink InkOf(const Platform::Surface& s) {
    Ink ink;
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x)
            if (s.Pixels[std::size_t(y) * s.Stride + x] != 0xFFFFFFFFu) {
                ink.Left = std::min(ink.Left, x);
                ink.Right = std::max(ink.Right, x);
                ink.Top = std::min(ink.Top, y);
                ink.Bottom = std::max(ink.Bottom, y);
            }
    return ink;
}

// A "T" stands on the baseline, within its advance; at ratio 2 on twice the
// baseline, as the desktop's painter puts it.
TEST(MemoryText, ATStandsOnTheBaselineAtEveryRatio) {
    for (const int32_t ratio : {1, 2}) {
        SCOPED_TRACE(ratio);
        // 1920 by 1080 gives ratio 1 and twice that gives ratio 2, so the client area is the same
        // in both rounds.
        Fresh(1920 * ratio, 1080 * ratio);
        ASSERT_TRUE(Platform::SetFont("Courier", 20, false));
        Platform::DrawText(100, 50, "T", 0);
        const Ink ink = InkOf(Platform::Framebuffer());
        // The baseline is the edge below the last inked row: row 49 at ratio 1, row 99 at ratio 2.
        EXPECT_EQ(ink.Bottom, 50 * ratio - 1);
        EXPECT_GE(ink.Left, 100 * ratio);
        EXPECT_LT(ink.Right, (100 + Platform::CharAdvance('T')) * ratio);
        EXPECT_LE(ink.Top, (50 - 10) * ratio);
    }
}

TEST(MemoryText, TextStaysInsideTheClip) {
    Fresh();
    ASSERT_TRUE(Platform::SetFont("Arial", 24, true));
    // The clip's edges are inclusive, so column 109 may still be drawn on. Three bold W's from 100
    // on are wider than the ten columns left.
    Platform::SetClip(0, 0, 109, 199);
    Platform::DrawText(100, 100, "WWW", 0xFF);
    const Ink ink = InkOf(Platform::Framebuffer());
    EXPECT_GE(ink.Left, 100);
    EXPECT_EQ(ink.Right, 109);  // the W's ink reaches the clip's edge, not past it
    Platform::EndClip();
    // Pure red, fully covered pixels: the colour is the device colour's.
    const Platform::Surface s = Platform::Framebuffer();
    // Edge pixels are blended with the white ground, so one pixel of the full colour is enough.
    // DrawText's 0xFF has red in the lowest byte, while the framebuffer has it above green and
    // blue.
    bool red = false;
    for (int32_t y = 0; y < s.Height; ++y)
        for (int32_t x = 0; x < s.Width; ++x) red = red || s.Pixels[y * s.Stride + x] == 0xFFFF0000u;
    EXPECT_TRUE(red);
}

// ---- files and pictures

std::string Folder() {
    // Made once per process and shared by later calls. mkdtemp writes the unique ending over the
    // X's in place, so it needs the string's own buffer.
    static const std::string folder = [] {
        std::string f = std::filesystem::temp_directory_path() / "memory-test-XXXXXX";
        return std::string(mkdtemp(f.data()));
    }();
    return folder;
}

TEST(MemoryFiles, AtomicWritesAndWhyAFileCannotBeMade) {
    const std::string dir = Folder();
    const std::string file = dir + "/a.txt";
    ASSERT_EQ(Platform::WriteFileAtomically(file, "one").Outcome, Platform::WriteResult::Written);
    // A mode set by hand between the two writes, so that a replaced file with default permissions
    // would show.
    chmod(file.c_str(), 0640);
    ASSERT_EQ(Platform::WriteFileAtomically(file, "two!").Outcome, Platform::WriteResult::Written);
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the old file's permissions are kept";
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "two!");
    // Nothing left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

    using Platform::CreateFailure;
    // causePath names the part of the path that is to blame, not the whole of it: the missing
    // folder, or the file that stands where a folder should be, even when more steps follow it. It
    // is empty when the path itself is a folder.
    const struct {
        std::string path;
        CreateFailure cause;
        std::string causePath;
    } cases[] = {
        {dir, CreateFailure::IsFolder, ""},
        {dir + "/no/such/b.txt", CreateFailure::MissingFolder, dir + "/no/such"},
        {file + "/b.txt", CreateFailure::NotAFolder, file},
        {file + "/x/b.txt", CreateFailure::NotAFolder, file},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Platform::WriteResult r = Platform::WriteFileAtomically(c.path, "x");
        EXPECT_EQ(r.Outcome, Platform::WriteResult::NotCreated);
        EXPECT_EQ(r.Cause, c.cause);
        EXPECT_EQ(r.Path, c.causePath);
    }
    Platform::FileFault fault = Platform::FileFault::None;
    EXPECT_EQ(Platform::OpenForReading(dir + "/none", fault), nullptr);
    EXPECT_EQ(fault, Platform::FileFault::NotFound);
    // The same call fails for another reason here: a file is used as a folder, which is told apart
    // from a missing name.
    EXPECT_EQ(Platform::OpenForReading(file + "/x", fault), nullptr);
    EXPECT_EQ(fault, Platform::FileFault::PathNotFolder);
    EXPECT_FALSE(Platform::IsReadableFile(dir));
    EXPECT_TRUE(Platform::IsReadableFile(file));
    // The byte 0xFF can't occur in UTF-8 and is replaced by U+FFFD, whose three bytes are EF BF
    // BD.
    EXPECT_EQ(Platform::PathText("ok/\xff.txt"), "ok/\xEF\xBF\xBD.txt");
}

// The PNG's chunks (each CRC checked) and its pixels inflated again.
std::vector<uint8_t> PngRows(const std::string& png, uint32_t& width, uint32_t& height,
                             uint8_t& depth, uint8_t& type) {
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::string idat;
    std::size_t at = 8;
    // PNG numbers are stored with the highest byte first. The step through uint8_t keeps bytes
    // from 0x80 on from being sign-extended into the upper bits.
    const auto u32 = [&](std::size_t i) {
        return uint32_t(uint8_t(png[i])) << 24 | uint32_t(uint8_t(png[i + 1])) << 16 |
               uint32_t(uint8_t(png[i + 2])) << 8 | uint32_t(uint8_t(png[i + 3]));
    };
    // A chunk takes 12 bytes besides its data: 4 each for length, type and CRC.
    while (at + 12 <= png.size()) {
        const uint32_t length = u32(at);
        const std::string type4 = png.substr(at + 4, 4);
        // The CRC covers the type and the data but not the length, hence the start at at + 4 and
        // the 4 bytes more.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
        EXPECT_EQ(u32(at + 8 + length), uint32_t(crc)) << type4;
        if (type4 == "IHDR") {
            width = u32(at + 8);
            height = u32(at + 12);
            depth = uint8_t(png[at + 16]);
            type = uint8_t(png[at + 17]);
        } else if (type4 == "IDAT") {
            // The data of all IDAT chunks forms one zlib stream, so it is joined before it is
            // inflated.
            idat += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    // The last chunk must end exactly where the file does, with no stray bytes after it.
    EXPECT_EQ(at, png.size());
    std::vector<uint8_t> raw(1 << 20);
    // Goes in as the room in raw and comes back as the number of bytes inflated. The 1 MiB is
    // plenty for the tiny pictures tested here, and a larger one would fail the Z_OK check.
    uLongf size = raw.size();
    EXPECT_EQ(uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
              Z_OK);
    raw.resize(size);
    return raw;
}

TEST(MemoryFiles, PngPicturesInColourAndInBlackAndWhite) {
    const std::vector<uint32_t> colour = {0xFF102030, 0xFFFFFFFF, 0xFF000000,
                                          0xFFABCDEF, 0xFF00FF00, 0xFF800080};
    std::string png;
    ASSERT_TRUE(Platform::EncodePng(colour, 3, 2, false, png));
    uint32_t w = 0, h = 0;
    uint8_t depth = 0, type = 0;
    std::vector<uint8_t> rows = PngRows(png, w, h, depth, type);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(type, 2);
    // Each row is a filter byte and three pixels of three bytes.
    ASSERT_EQ(rows.size(), 2u * (1 + 9));
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 3; ++x) {
            // Skips the filter byte of the row. The bytes compare directly with the colours only
            // as long as the encoder leaves the rows unfiltered.
            const uint8_t* p = &rows[y * 10 + 1 + 3 * x];
            EXPECT_EQ(0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2],
                      colour[y * 3 + x]);
        }
    // Ten pixels a row, one bit each: white is 1.
    std::vector<uint32_t> mono(20, 0xFF000000u);
    // Pixels 0 and 9 of the first row and, as 12 = 10 + 2, pixel 2 of the second.
    mono[0] = mono[9] = mono[12] = 0xFFFFFFFFu;
    ASSERT_TRUE(Platform::EncodePng(mono, 10, 2, true, png));
    rows = PngRows(png, w, h, depth, type);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(type, 0);
    // Ten bits fill two bytes, and the filter byte makes three a row.
    ASSERT_EQ(rows.size(), 2u * 3);
    // The leftmost pixel is the highest bit: pixel 0 gives 0x80, pixel 9 is the second bit of the
    // next byte, 0x40. rows[3] is the second row's filter byte, so its pixel 2 shows in rows[4] as
    // 0x20.
    EXPECT_EQ(rows[1], 0x80);
    EXPECT_EQ(rows[2], 0x40);
    EXPECT_EQ(rows[4], 0x20);
    EXPECT_EQ(rows[5], 0x00);
    // Too few pixels for the size.
    EXPECT_FALSE(Platform::EncodePng(colour, 4, 2, false, png));
}

}  // namespace
