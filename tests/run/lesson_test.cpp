// A prepared lesson: what it makes of the first start's defaults, and its
// keys in the key queue.

#include <gtest/gtest.h>

#include <string>

#include "analemma/keys.h"
#include "analemma/lesson.h"
#include "analemma/observer.h"
#include "analemma/program.h"
#include "analemma/sunmodel.h"
#include "texts/texts.h"
#include "window/window.h"

namespace {

// Builds a request's value as one that was given (the true). Values a request leaves untouched
// must keep the defaults set before the lesson.
LessonValue Given(const std::string& name, const std::string& text) {
    return LessonValue{name, true, text};
}

// The defaults SetDefaults gives before the lesson's.
void PlainDefaults() {
    // The language comes with the answers: 'n' and 'j' below are the German letters, and the
    // letters a lesson sets follow Texts.Current.
    Texts.Current = Language::German;
    Sun.ObliquityFactorText = "1.0";
    Sun.EccentricityFactorText = "1.0";
    Sun.PerihelionShiftText = "0.0";
    Prog.ChangeAnswer = 'n';
    Prog.ViewAnswer = 'j';
    ResetObserver();
}

// Each row starts from the plain defaults and an empty lesson, so nothing carries over from the
// row before. The expected texts are the request's own spelling, "0,5" with its comma, while the
// latitude is compared as a number.
TEST(PreparedLesson, TheFirstStartsDefaults) {
    struct Case {
        const char* what;
        LessonRequest request;
        char change, view;
        std::string obliquity, eccentricity, shift;
        Real latitude;
    };
    LessonRequest none;
    LessonRequest all;
    all.Obliquity = Given("o", "0,5");
    all.Eccentricity = Given("e", "3");
    all.Shift = Given("s", "20");
    all.Latitude = Given("l", "-33,9");
    all.ViewGiven = true;
    all.Inside = false;
    LessonRequest unchangedFactors;
    // "1" and "-0" are the default values in another spelling: the texts are taken over, but the
    // answer to the orbit's question stays 'n'.
    unchangedFactors.Obliquity = Given("o", "1");
    unchangedFactors.Shift = Given("s", "-0");
    unchangedFactors.ViewGiven = true;
    unchangedFactors.Inside = true;
    LessonRequest shiftOnly;
    shiftOnly.Shift = Given("s", "0.5");
    LessonRequest latitudeOnly;
    // A latitude does not belong to the orbit's question, so that answer stays 'n' here as well.
    latitudeOnly.Latitude = Given("l", "90");
    latitudeOnly.ViewGiven = true;
    latitudeOnly.Inside = false;
    const Case cases[] = {
        {"nothing prepared", none, 'n', 'j', "1.0", "1.0", "0.0", DefaultLatitude},
        {"everything", all, 'j', 'n', "0,5", "3", "20", -33.9L},
        {"factors at their defaults", unchangedFactors, 'n', 'j', "1", "1.0", "-0",
         DefaultLatitude},
        {"a shift alone", shiftOnly, 'j', 'j', "1.0", "1.0", "0.5", DefaultLatitude},
        {"the latitude alone", latitudeOnly, 'n', 'n', "1.0", "1.0", "0.0", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlainDefaults();
        ResetLesson();
        // The first row is told by its address, so c must stay a reference into cases. For it
        // PrepareLesson is not called at all, and applying an empty lesson must change nothing.
        if (&c.request != &cases[0].request) {
            ASSERT_EQ(PrepareLesson(c.request), "");
        }
        ApplyLessonDefaults();
        EXPECT_EQ(Prog.ChangeAnswer, c.change);
        EXPECT_EQ(Prog.ViewAnswer, c.view);
        EXPECT_EQ(Sun.ObliquityFactorText, c.obliquity);
        EXPECT_EQ(Sun.EccentricityFactorText, c.eccentricity);
        EXPECT_EQ(Sun.PerihelionShiftText, c.shift);
        EXPECT_EQ(Observer.Latitude, c.latitude);
    }
    ResetLesson();
}

TEST(PreparedLesson, YesAndNoInTheProgramsLanguage) {
    PlainDefaults();
    Texts.Current = Language::English;
    LessonRequest request;
    // A factor of 2 differs from the default 1.0, so the answer must turn from 'n' to 'y'; the
    // view's 'j' must become 'y' too.
    request.Eccentricity = Given("e", "2");
    request.ViewGiven = true;
    request.Inside = true;
    ASSERT_EQ(PrepareLesson(request), "");
    ApplyLessonDefaults();
    EXPECT_EQ(Prog.ChangeAnswer, 'y');
    EXPECT_EQ(Prog.ViewAnswer, 'y');
    Texts.Current = Language::German;
    ResetLesson();
}

TEST(PreparedLesson, ARefusedRequestLeavesTheLessonAsItWas) {
    ResetLesson();
    LessonRequest good;
    good.Latitude = Given("l", "10");
    ASSERT_EQ(PrepareLesson(good), "");
    // The latitude -20 would be accepted alone; the "s" among the keys refuses the request.
    // Neither -20 nor the permitted "z" may then have been stored.
    LessonRequest bad;
    bad.Latitude = Given("l", "-20");
    bad.Keys = Given("k", "zs");
    EXPECT_NE(PrepareLesson(bad), "");
    EXPECT_EQ(Lesson.Latitude, 10);
    EXPECT_EQ(Lesson.Keys, "");
    ResetLesson();
}

TEST(PreparedLesson, KeysGoToTheHeadOfTheQueueOnce) {
    ResetLesson();
    LessonRequest request;
    request.Keys = Given("k", "a<> e");
    ASSERT_EQ(PrepareLesson(request), "");
    EXPECT_EQ(Lesson.Keys, std::string("a\x0d\x0e e"));
    Win.KeyBuffer = "x";  // typed while the questions were open
    QueueLessonKeys();
    // The lesson's keys go before the "x" already waiting. In the literal the blank after \x0e
    // ends the hex escape; an "e" directly behind it would be read as another digit.
    EXPECT_EQ(Win.KeyBuffer, std::string("a\x0d\x0e ex"));
    Win.KeyBuffer.clear();
    QueueLessonKeys();  // a restart's set-up
    EXPECT_EQ(Win.KeyBuffer, "");
    ResetLesson();
}

TEST(PreparedLesson, TheKeysItMayPressAreTheKeyTables) {
    // The message lists each character a lesson may press once, in the
    // order of the keys' codes, the blank last; "s" and Esc are not among
    // them, and every one is refused or taken as the key table says.
    const std::string list = PreparedKeyCharacters();
    EXPECT_EQ(list.find("s "), std::string::npos) << list;
    for (int c = 1; c < 256; ++c) {
        const char ch = char(c);
        // The list ends in a quoted blank, so a search for the quotation mark and a blank would
        // find that entry's own quotes. The last check covers it instead.
        if (ch == ' ' || ch == '"') continue;
        SCOPED_TRACE(c);
        const int code = KeyCodeOfCharacter(ch);
        const bool listed = list.find(std::string(1, ch) + ' ') != std::string::npos;
        // A negative code means that the character has no key; it is tested first so that
        // KeyMayBePrepared gets only real codes.
        EXPECT_EQ(listed, code >= 0 && KeyMayBePrepared(code));
    }
    EXPECT_EQ(KeyCodeOfCharacter('<'), 13);  // the Left arrow's code in the queue
    EXPECT_EQ(KeyCodeOfCharacter('>'), 14);
    EXPECT_EQ(list.substr(list.size() - 3), "\" \"");
}

}  // namespace
