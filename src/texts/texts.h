// The program's texts: one table, keyed, with a column for each language.
// Every text that the program shows, writes or prints is looked up here, so
// that a further language is one more column (and one more title file).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The languages, in the order of the table's columns.
enum class Language : uint8_t { German, English };
constexpr int LanguageCount = 2;
// Each language's short name, as the command line and the locale give it.
constexpr const char* LanguageCodes[LanguageCount] = {"de", "en"};

enum class TextKey : int {
    // Start: the caption's state while asking, the title page, the questions.
    StatusAskingParameters,
    TitleFileEnding,
    TitleVersionLine,
    AskChangeOrbit,
    AskObliquityFactor,
    AskEccentricityFactor,
    AskPerihelionShift,
    AskInsideView,
    YesLetters,  // the first is the default answer "yes"
    NoLetter,
    // The input dialog.
    DialogCaption,
    DialogOK,
    DialogCancel,
    DialogCancelHint,
    DialogNumberNote,  // under a question whose answer was no number
    // The set-up screen and the year.
    HeadlineDayLength,
    HeadlineBoth,
    HeadlineEquationOfTime,
    HeadlineWithEccentricity,
    HeadlineWithoutEccentricity,
    HeadlineWithTilt,
    HeadlineWithoutTilt,
    AxisDays,
    AxisEquationOfTime,
    AxisDayLength,
    KeyHelpContinue,
    KeyHelpSingleStep,
    KeyHelpAnalemma,
    KeyHelpDiagramPoints,
    KeyHelpSky,
    KeyHelpDayLength,
    KeyHelpEquationOfTime,
    KeyHelpSunBefore,
    KeyHelpMonths,
    KeyHelpSave,
    KeyHelpRestart,
    // The same row in the page, which a question's Esc ends.
    KeyHelpRestartPage,
    KeyHelpOtherKeys,
    SpeedHint,
    LabelDate,
    // The text block's date in each month (%1: the day, two characters wide).
    DateJanuary,
    DateFebruary,
    DateMarch,
    DateApril,
    DateMay,
    DateJune,
    DateJuly,
    DateAugust,
    DateSeptember,
    DateOctober,
    DateNovember,
    DateDecember,
    LabelObliquityFactor,
    LabelEccentricityFactor,
    LabelPerihelionShift,
    UnitDays,
    LabelDelta,
    LabelVLambda,
    LabelVAlpha,
    LabelVAlphaMean,
    UnitPerDay,
    AnalemmaTitle,
    AnalemmaSubtitle,
    AnalemmaAxisX,
    AnalemmaAxisY,
    // The months on the figure of eight and under the day axis.
    MonthNames,
    MonthDateLabels,
    SkyInside,
    SkyOutside,
    ViewInside,
    ViewOutside,
    // The equation of time's two parts.
    KeyHelpParts,
    PartEccentricity,
    PartObliquity,
    LabelPartsTotal,
    LabelPartEccentricity,
    LabelPartObliquity,
    UnitMinutes,
    TouchParts,
    // Run control.
    PauseText,
    // Faults of the computation.
    DecimalMark,
    FloatInvalid,
    FloatDivisionByZero,
    FloatOverflow,
    WhatSunPosition,
    WhatWorldWindow,
    ArcCosOutOfRange,
    NewtonZeroDerivative,
    PerihelionShiftTooLarge,
    EccentricityTooLarge,
    MeanAnomalyTooLarge,
    UnknownError,
    // Files.
    QuoteOpen,
    QuoteClose,
    FileCannotOpen,
    FileCannotRead,
    FileNotBitmap,
    PictureCannotSave,
    ReasonNoPermission,
    ReasonNotFound,
    ReasonPathNotFolder,
    ReasonIsFolder,
    ReasonReadOnlyMedium,
    ReasonMediumFull,
    ReasonFileTooLarge,
    ReasonNameTooLong,
    ReasonInputOutput,
    ReasonUnreadable,
    ReasonReadError,
    ReasonWriteError,
    ReasonFolderOfThatName,
    ReasonFileReadOnly,
    ReasonNotAFolder,
    ReasonFolderMissing,
    ReasonNoWritePermission,
    ReasonCannotCreate,
    ReasonEmptyPicture,
    ReasonNoScreen,
    ReasonNoMemory,
    ReasonNoBitmap,
    ReasonNoPng,
    ReasonCannotLookUp,
    ReasonNoFreeNumber,
    // Why the program cannot start on this display.
    DisplayUnset,
    DisplayNoServer,
    PlatformCannotStart,
    PlatformWithoutScreen,
    PlatformReportsNoScreen,
    ColourDepthTooLow,
    // The command line.
    CommandDescription,
    OptionHelp,
    OptionVersion,
    OptionTable,
    OptionObliquity,
    OptionEccentricity,
    OptionShift,
    OptionLanguage,
    ValueNameDays,
    ValueNameLanguage,
    CommandUsage,
    CommandUnknownOption,
    CommandMissingValue,
    CommandUnexpectedArgument,
    CommandOnlyTable,
    CommandNotANumber,
    CommandUnknownLanguage,
    CommandTableNotWritten,
    CommandUnknownTableForm,
    // A prepared lesson: its options, and why a value of it is refused.
    OptionLatitude,
    OptionInside,
    OptionKeys,
    ValueNameDegrees,
    ValueNameKeys,
    CommandLessonWithTable,
    LessonValueRefused,
    LessonLatitudeOutside,
    LessonKeyRefused,
    LessonTooManyKeys,
    LessonViewUnknown,
    // Qt's headings of the command line's help.
    HelpUsage,
    HelpOptionsPlaceholder,
    HelpOptions,
    // The spreadsheet form of the year's table: its field separator and its
    // column titles.
    SpreadsheetSeparator,
    ColumnStep,
    ColumnDate,
    ColumnJulianDay,
    ColumnRightAscension,
    ColumnDeclination,
    ColumnLongitude,
    ColumnEquationOfTime,
    ColumnTrueSolarDay,
    ColumnMotionLongitude,
    ColumnMotionRightAscension,
    ColumnEotEccentricity,
    ColumnEotObliquity,
    // The page around the browser version: its closing screen, the year's
    // table as a download, its crash message, its touch buttons (one for
    // each key of the key help).
    PageTableLink,
    PageTableHint,
    PageTableDataLink,
    PageTableDataHint,
    // The question dialog's link to the settings, and a link refused.
    PageLessonLink,
    PageLessonLinkHint,
    PageLessonLinkCopied,
    PageLessonLinkShown,
    PageLessonRefusedCaption,
    PageEndedCaption,
    PageEnded,
    PageRestart,
    PageCrashCaption,
    PageCrash,
    // While the page loads (before the program runs): its progress, and
    // what failed and what to do.
    PageAppName,
    PageLoading,
    PageLoadFailedCaption,
    PageLoadMissing,
    PageLoadDamaged,
    PageLoadFromFiles,
    PageLoadNoWebAssembly,
    PageLoadAdvice,
    PageLoadAdviceBrowser,
    // The picture as a screen reader names and describes it (%1 the date,
    // %2 the declination, %3 the equation of time).
    PageScreenName,
    PageScreenTitle,
    PageScreenSetup,
    PageScreenStep,
    TouchStep,
    // The touch buttons' own: hiding them, and showing them again.
    TouchHide,
    TouchHideHint,
    TouchShow,
    TouchShowHint,
    TouchRun,
    TouchSlower,
    TouchFaster,
    TouchPause,
    TouchEquationOfTime,
    TouchAnalemma,
    TouchDayLength,
    TouchPoints,
    TouchSky,
    TouchSunBefore,
    TouchMonths,
    TouchSave,
    TouchNewAnswers,
    // The observer's latitude: the sky looking north, the text block's lines
    // of the Sun's day, sunrise and sunset in the year diagram ("u"), the
    // table's option and columns.
    ViewInsideNorth,
    ViewOutsideNorth,
    LabelLatitude,
    LatitudeNorth,
    LatitudeSouth,
    LabelNoonAltitude,
    LabelSunrise,
    LabelSunset,
    UnitLocalMeanTime,
    MidnightSun,
    PolarNight,
    KeyHelpSunTimes,
    TouchSunTimes,
    HeadlineSunTimes,
    HeadlineSunTimesBoth,
    SunTimesScale,
    ColumnNoonAltitude,
    ColumnSunrise,
    ColumnSunset,
    // The key table's names and texts, the orbit's panel.
    KeyNameQuit,
    KeyHelpQuit,
    KeyHelpOrbitPanel,
    TouchOrbitPanel,
    KeyNameUp,
    KeyNameDown,
    PanelTitle,
    PanelKeys,
    PanelLargeKeys,
    PanelObliquity,
    PanelEccentricity,
    PanelShift,
    PanelLatitude,
    PanelRange,
    PanelRefused,
    Count
};
constexpr int TextCount = int(TextKey::Count);

// One row of the table: the key and its text in each language, in UTF-8
// (the table's source stays readable; lookups give Windows-1252).
struct TextEntry {
    TextKey Key;
    const char* Texts[LanguageCount];
};
// TextCount rows, in the order of the keys.
extern const TextEntry TextTable[TextCount];

struct TextsState {
    Language Current = Language::German;
};
extern TextsState Texts;
void ResetTexts();  // German, the program's own language

// The text in the current language, or in the given one, in Windows-1252.
const std::string& Text(TextKey key);
const std::string& TextIn(Language language, TextKey key);
// The same in UTF-8, for the terminal and for the texts of exceptions.
std::string TextUtf8(TextKey key);

// The text with its places %1, %2, ... filled by the given values (in the
// text's own encoding; a place with no value stays as it is).
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values);

// The kernel's Language setting: 1 is German, 2 English (the column's
// number); any other number stands for English.
uint8_t KernelLanguageCode(Language language);
Language LanguageOfKernelCode(uint8_t code);
