// The table of the program's texts: German (the program's own language)
// and English, side by side. A text keeps its blanks: the key help and the
// text block's labels line up by them. %1, %2, ... are filled in by the
// caller (a file name, a number).

#include "texts/texts.h"

using K = TextKey;

// Each row ties one key to its German text and then its English one, so swapping the two strings
// swaps the languages. More rows than TextCount do not compile, but fewer do and leave
// value-initialised entries at the end, so a new key needs its row here. Both texts of a row use
// the same placeholders: with 5 for %1, DateJanuary gives "5. 1." or "5 Jan". Long texts are
// adjacent literals joined without a gap, so the blank at a piece's end separates words. Some rows
// are settings: German pairs the decimal comma with ";" as SpreadsheetSeparator, because a comma
// there would split 1,5 into two cells.
const TextEntry TextTable[TextCount] = {
    // Start
    {K::StatusAskingParameters, {"  Eingabe der Parameter", "  Entering the parameters"}},
    {K::TitleFileEnding, {".txt", ".en.txt"}},
    {K::TitleVersionLine, {"(Version: %1)", "(Version: %1)"}},
    {K::AskChangeOrbit,
     {"Sollen die Parameter der Erdbahn verändert werden (j/n) ?",
      "Change the parameters of the Earth's orbit (y/n)?"}},
    {K::AskObliquityFactor,
     {"Um welchen Faktor soll die Ekliptikschiefe verändert werden?",
      "By what factor should the obliquity of the ecliptic be changed?"}},
    {K::AskEccentricityFactor,
     {"Um welchen Faktor soll die Exzentrizität verändert werden?",
      "By what factor should the eccentricity be changed?"}},
    {K::AskPerihelionShift,
     {"Verschiebung des Periheldurchgangs in Tagen",
      "Shift of the perihelion passage in days"}},
    {K::AskInsideView,
     {"Soll die Innenseite der Himmelskugel dargestellt werden (j/n) ?",
      "Show the celestial sphere seen from inside (y/n)?"}},
    // "j" and "y" are yes in both languages: a German "ja" and an English
    // "yes" mean the same whichever language the program speaks.
    {K::YesLetters, {"jJyY", "yYjJ"}},
    {K::NoLetter, {"n", "n"}},

    // The input dialog
    {K::DialogCaption, {"Eingabe", "Input"}},
    {K::DialogOK, {"OK", "OK"}},
    {K::DialogCancel, {"Abbruch", "Cancel"}},
    {K::DialogCancelHint, {"Abbruch des Programmes", "Quits the program"}},
    {K::DialogNumberNote,
     {"Bitte eine Zahl eingeben, zum Beispiel 1,5", "Please type a number, for example 1.5"}},

    // The set-up screen and the year
    {K::HeadlineDayLength, {"Tageslänge", "True solar day"}},
    {K::HeadlineBoth, {"Tageslänge und Zeitgleichung", "True solar day and equation of time"}},
    {K::HeadlineEquationOfTime, {"Zeitgleichung", "Equation of time"}},
    {K::HeadlineWithEccentricity, {" mit Exzentrizität", ", with eccentricity"}},
    {K::HeadlineWithoutEccentricity, {" ohne Exzentrizität", ", no eccentricity"}},
    {K::HeadlineWithTilt, {" und mit Achsneigung", ", with axial tilt"}},
    {K::HeadlineWithoutTilt, {" und ohne Achsneigung", ", no axial tilt"}},
    {K::AxisDays, {"Tage     ", "days     "}},
    {K::AxisEquationOfTime, {"Zeitgleichung in min", "Equation of time in min"}},
    {K::AxisDayLength, {"(Tageslänge-24h) in s", "(True solar day-24h) in s"}},
    {K::KeyHelpContinue, {"  weiter mit Tastendruck:", "  press a key to go on:"}},
    {K::KeyHelpSingleStep, {"Einzelschritt an/aus,", "single steps on/off"}},
    {K::KeyHelpAnalemma, {"Zeichnung des Analemmas an/aus", "analemma on/off"}},
    {K::KeyHelpDiagramPoints, {"Diagrammpunkte an/aus", "dots on the curves on/off"}},
    {K::KeyHelpSky, {"Zeichnung des Himmels an/aus", "sky on/off"}},
    {K::KeyHelpDayLength, {"Zeichnung der Tageslänge an/aus", "true-solar-day curve on/off"}},
    {K::KeyHelpEquationOfTime,
     {"Zeichnung der Zeitgleichung an/aus", "equation-of-time curve on/off"}},
    {K::KeyHelpSunBefore, {"Sonne 30 Tage vorher an/aus,", "the Sun 30 days earlier on/off"}},
    {K::KeyHelpMonths, {"Monate an/aus,", "months on/off,"}},
    {K::KeyHelpSave, {"Bild speichern,", "save the picture,"}},
    {K::KeyHelpRestart, {"neue Eingabe,", "new answers,"}},
    {K::KeyHelpRestartPage,
     {"neue Eingabe, in einer Frage: Programmende", "new answers, in a question: quit"}},
    {K::KeyHelpOtherKeys, {"     sonst: ein Zeitschritt weiter", "other keys: next step"}},
    {K::SpeedHint, {" %1/%2: langsamer/schneller", " %1/%2: slower/faster"}},
    {K::LabelDate, {"               Datum = ", "                Date = "}},
    {K::DateJanuary, {"%1. 1.", "%1 Jan"}},
    {K::DateFebruary, {"%1. 2.", "%1 Feb"}},
    {K::DateMarch, {"%1. 3.", "%1 Mar"}},
    {K::DateApril, {"%1. 4.", "%1 Apr"}},
    {K::DateMay, {"%1. 5.", "%1 May"}},
    {K::DateJune, {"%1. 6.", "%1 Jun"}},
    {K::DateJuly, {"%1. 7.", "%1 Jul"}},
    {K::DateAugust, {"%1. 8.", "%1 Aug"}},
    {K::DateSeptember, {"%1. 9.", "%1 Sep"}},
    {K::DateOctober, {"%1.10.", "%1 Oct"}},
    {K::DateNovember, {"%1.11.", "%1 Nov"}},
    {K::DateDecember, {"%1.12.", "%1 Dec"}},
    {K::LabelObliquityFactor, {"     Ekliptik-Faktor = ", "    Obliquity factor = "}},
    {K::LabelEccentricityFactor, {"Exzentrizität-Faktor = ", " Eccentricity factor = "}},
    {K::LabelPerihelionShift, {"       delta Perihel = ", "    Perihelion shift = "}},
    {K::UnitDays, {" Tage", " days"}},
    {K::LabelDelta, {"   delta = ", "   delta = "}},
    {K::LabelVLambda, {" vlambda = ", " vlambda = "}},
    {K::LabelVAlpha, {"  valpha = ", "  valpha = "}},
    {K::LabelVAlphaMean, {" valpham = ", " valpham = "}},
    {K::UnitPerDay, {"/d", "/d"}},
    {K::AnalemmaTitle, {"Analemma", "Analemma"}},
    {K::AnalemmaSubtitle, {"deltaS(deltat)", "deltaS(deltat)"}},
    {K::AnalemmaAxisX, {"deltat", "deltat"}},
    {K::AnalemmaAxisY, {"deltaS", "deltaS"}},
    // Twelve short month names, and the twelve first days of the months as
    // dates, each list with "|" between its entries.
    {K::MonthNames,
     {"Jan|Feb|Mär|Apr|Mai|Jun|Jul|Aug|Sep|Okt|Nov|Dez",
      "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec"}},
    {K::MonthDateLabels,
     {"1.1.|1.2.|1.3.|1.4.|1.5.|1.6.|1.7.|1.8.|1.9.|1.10.|1.11.|1.12.",
      "1 Jan|1 Feb|1 Mar|1 Apr|1 May|1 Jun|1 Jul|1 Aug|1 Sep|1 Oct|1 Nov|1 Dec"}},
    {K::SkyInside, {"Himmelskugel von innen", "Celestial sphere seen from inside"}},
    {K::SkyOutside, {"Himmelskugel von außen", "Celestial sphere seen from outside"}},
    {K::ViewInside, {"(Mittagsblick nach Sueden)", "(noon view looking south)"}},
    {K::ViewOutside, {"(Mittagsblick von Sueden)", "(noon view from the south)"}},

    // The equation of time's two parts
    {K::KeyHelpParts, {"Komponenten an/aus", "parts on/off"}},
    {K::PartEccentricity, {"Exzentrizität", "eccentricity"}},
    {K::PartObliquity, {"Achsneigung", "axial tilt"}},
    {K::LabelPartsTotal, {"       Zeitgleichung = ", "    Equation of time = "}},
    {K::LabelPartEccentricity, {"       Exzentrizität = ", "        Eccentricity = "}},
    {K::LabelPartObliquity, {"         Achsneigung = ", "          Axial tilt = "}},
    {K::UnitMinutes, {" min", " min"}},
    {K::TouchParts, {"Komponenten", "Parts"}},

    // Run control
    {K::PauseText, {"Pausenanfang", "Paused"}},

    // Faults of the computation
    {K::DecimalMark, {",", "."}},
    {K::FloatInvalid,
     {"Rechenfehler bei %1: eine Rechnung ohne gültiges Ergebnis "
      "(zum Beispiel die Wurzel aus einer negativen Zahl).",
      "Arithmetic error in %1: a calculation without a valid result "
      "(the square root of a negative number, for example)."}},
    {K::FloatDivisionByZero,
     {"Rechenfehler bei %1: Division durch null.", "Arithmetic error in %1: division by zero."}},
    {K::FloatOverflow,
     {"Rechenfehler bei %1: eine Zahl ist zu groß geworden, um mit ihr weiterzurechnen.",
      "Arithmetic error in %1: a number has grown too large to calculate with."}},
    {K::WhatSunPosition, {"der Berechnung des Sonnenorts", "computing the Sun's position"}},
    {K::WhatWorldWindow, {"der Festlegung des Weltfensters", "setting up the world window"}},
    {K::ArcCosOutOfRange,
     {"Der Arkuskosinus ist nur für Werte von -1 bis 1 erklärt; verwendet wurde %1.",
      "The arc cosine is defined only for values from -1 to 1; the value used was %1."}},
    {K::NewtonZeroDerivative,
     {"Division durch null im Newton-Verfahren: Die Ableitung ist bei %1 gleich null.",
      "Division by zero in Newton's method: the derivative is zero at %1."}},
    {K::PerihelionShiftTooLarge,
     {"Die Verschiebung des Periheldurchgangs ist zu groß, um damit zu rechnen; "
      "verwendet wurden %1 Tage.",
      "The shift of the perihelion passage is too large to calculate with; "
      "the value used was %1 days."}},
    {K::EccentricityTooLarge,
     {"Die Exzentrizität der Erdbahn muss (dem Betrag nach) kleiner als 1 bleiben; "
      "verwendet wurde %1. Bitte einen Exzentrizitäts-Faktor zwischen -59,8 und 59,8 wählen.",
      "The eccentricity of the Earth's orbit must stay below 1 in magnitude; "
      "the value used was %1. Please choose an eccentricity factor between -59.8 and 59.8."}},
    {K::MeanAnomalyTooLarge,
     {"Die mittlere Anomalie der Sonne ist zu groß geworden, um damit zu rechnen; "
      "bitte eine kleinere Verschiebung des Periheldurchgangs wählen.",
      "The Sun's mean anomaly has grown too large to calculate with; "
      "please choose a smaller shift of the perihelion passage."}},
    {K::UnknownError, {"Unbekannter Fehler", "Unknown error"}},

    // Files
    {K::QuoteOpen, {"„", "“"}},
    {K::QuoteClose, {"“", "”"}},
    {K::FileCannotOpen,
     {"Die Datei %1 kann nicht geöffnet werden: %2.", "The file %1 cannot be opened: %2."}},
    {K::FileCannotRead,
     {"Die Datei %1 kann nicht gelesen werden: %2.", "The file %1 cannot be read: %2."}},
    {K::FileNotBitmap,
     {"Die Datei %1 ist kein gültiges Bitmap-Bild.", "The file %1 is not a valid bitmap picture."}},
    {K::PictureCannotSave,
     {"Das Bild kann nicht in der Datei %1 gespeichert werden: %2.",
      "The picture cannot be saved in the file %1: %2."}},
    {K::ReasonNoPermission, {"keine Zugriffsberechtigung", "permission denied"}},
    {K::ReasonNotFound,
     {"die Datei oder ihr Ordner existiert nicht", "the file or its folder does not exist"}},
    {K::ReasonPathNotFolder,
     {"ein Teil des Pfades ist kein Ordner", "a part of the path is not a folder"}},
    {K::ReasonIsFolder, {"es ist ein Ordner", "it is a folder"}},
    {K::ReasonReadOnlyMedium, {"der Datenträger ist schreibgeschützt", "the disk is read-only"}},
    {K::ReasonMediumFull, {"der Datenträger ist voll", "the disk is full"}},
    {K::ReasonFileTooLarge, {"die Datei würde zu groß werden", "the file would grow too large"}},
    {K::ReasonNameTooLong, {"der Name ist zu lang", "the name is too long"}},
    {K::ReasonInputOutput,
     {"Ein-/Ausgabefehler des Datenträgers", "an input/output error of the disk"}},
    {K::ReasonUnreadable, {"sie ist nicht lesbar", "it cannot be read"}},
    {K::ReasonReadError, {"Lesefehler", "read error"}},
    {K::ReasonWriteError, {"Schreibfehler", "write error"}},
    {K::ReasonFolderOfThatName,
     {"es gibt dort einen Ordner dieses Namens", "there is a folder of that name"}},
    {K::ReasonFileReadOnly,
     {"die vorhandene Datei ist schreibgeschützt", "the file that is there is read-only"}},
    {K::ReasonNotAFolder, {"%1 ist kein Ordner", "%1 is not a folder"}},
    {K::ReasonFolderMissing, {"der Ordner %1 existiert nicht", "the folder %1 does not exist"}},
    {K::ReasonNoWritePermission,
     {"keine Schreibberechtigung im Ordner %1", "no permission to write in the folder %1"}},
    {K::ReasonCannotCreate, {"sie kann nicht angelegt werden", "it cannot be created"}},
    {K::ReasonEmptyPicture, {"der Bildausschnitt ist leer", "the part of the screen is empty"}},
    {K::ReasonNoScreen, {"es gibt noch keinen Bildschirm", "there is no screen yet"}},
    {K::ReasonNoMemory, {"zu wenig Speicher für das Bild", "not enough memory for the picture"}},
    {K::ReasonNoBitmap,
     {"das Bild lässt sich nicht als BMP-Datei darstellen",
      "the picture cannot be written as a BMP file"}},
    {K::ReasonNoPng,
     {"das Bild lässt sich nicht als PNG-Datei darstellen",
      "the picture cannot be written as a PNG file"}},
    {K::ReasonCannotLookUp,
     {"der Name kann nicht nachgesehen werden", "the name cannot be looked up"}},
    {K::ReasonNoFreeNumber,
     {"es ist keine Bildnummer mehr frei", "no picture number is left"}},

    // Why the program cannot start on this display
    {K::DisplayUnset,
     {"keine Anzeige erreichbar: DISPLAY ist nicht gesetzt.",
      "no display can be reached: DISPLAY is not set."}},
    {K::DisplayNoServer,
     {"keine Anzeige erreichbar: unter DISPLAY=%1 antwortet kein X-Server.",
      "no display can be reached: no X server answers at DISPLAY=%1."}},
    {K::PlatformCannotStart,
     {"die Plattform „%1“ lässt sich nicht starten.", "the platform \"%1\" cannot be started."}},
    {K::PlatformWithoutScreen,
     {"die Plattform „%1“ hat keinen Bildschirm: die Fenster wären unsichtbar.",
      "the platform \"%1\" has no screen: the windows would be invisible."}},
    {K::PlatformReportsNoScreen,
     {"die Plattform „%1“ meldet keinen Bildschirm.", "the platform \"%1\" reports no screen."}},
    {K::ColourDepthTooLow,
     {"auf einem Bildschirm mit %1 Bit Farbtiefe kann das Programm nicht zeichnen (nötig sind "
      "mindestens %2 Bit).",
      "the program cannot draw on a screen of %1-bit colour depth (it needs at least %2 bits)."}},

    // The command line
    {K::CommandDescription,
     {"Zeitgleichung und Analemma. Ohne Optionen startet das Programm im Fenster; "
      "mit --table gibt es die Zahlen eines Jahres (31.12.2001 bis 1.1.2003 in "
      "Schritten von 3 Tagen) als CSV-Tabelle aus, ohne Fenster. Mit den Optionen einer "
      "vorbereiteten Stunde (--obliquity-factor, --eccentricity-factor, --perihelion-shift, "
      "--latitude, --inside, --keys) ohne --table startet es im Fenster, und seine Fragen "
      "zeigen diese Werte als Vorgabe: Enter übernimmt sie.\n"
      "Spalten der Tabelle: step (Schritt), date (Datum), jd (julianischer Tag), "
      "alpha_deg und delta_deg (Rektaszension und Deklination der Sonne in Grad), "
      "lambda_deg (ekliptikale Länge in Grad), eot_min (Zeitgleichung in Minuten), "
      "daylength_dev_s (wahrer Sonnentag minus 24 Stunden, in Sekunden), "
      "vlambda_deg_per_day und valpha_deg_per_day (tägliche Bewegung in Länge und "
      "in Rektaszension, Grad pro Tag), eot_eccentricity_min und eot_obliquity_min (die "
      "Anteile der Exzentrizität und der Achsneigung an der Zeitgleichung, Minuten), "
      "noon_altitude_deg (Mittagshöhe der Sonne in Grad), sunrise_h und sunset_h "
      "(Sonnenaufgang und -untergang in Stunden mittlerer Ortszeit, für die Breite von "
      "--latitude). Eine leere Zelle hat keinen Wert: im Schritt 0 "
      "fehlt der vorige Schritt, daher bleiben dort daylength_dev_s, vlambda_deg_per_day "
      "und valpha_deg_per_day leer; an einem Tag mit Polartag oder Polarnacht bleiben "
      "sunrise_h und sunset_h leer.",
      "The equation of time and the analemma. Without options the program starts in "
      "its window; with --table it prints the numbers of one year (31 December 2001 to "
      "1 January 2003 in steps of 3 days) as a CSV table, without a window. With the "
      "options of a prepared lesson (--obliquity-factor, --eccentricity-factor, "
      "--perihelion-shift, --latitude, --inside, --keys) and without --table it starts in "
      "its window, and its questions show these values as their defaults: Enter takes "
      "them.\n"
      "Columns of the table: step, date, jd (Julian day), alpha_deg and delta_deg "
      "(the Sun's right ascension and declination in degrees), lambda_deg (ecliptic "
      "longitude in degrees), eot_min (equation of time in minutes), daylength_dev_s "
      "(true solar day minus 24 hours, in seconds), vlambda_deg_per_day and "
      "valpha_deg_per_day (daily motion in longitude and in right ascension, degrees "
      "per day), eot_eccentricity_min and eot_obliquity_min (the eccentricity's and the "
      "axial tilt's parts of the equation of time, minutes), noon_altitude_deg (the Sun's "
      "noon altitude in degrees), sunrise_h and sunset_h (sunrise and sunset in hours of "
      "local mean time, at the latitude of --latitude). An empty cell has no value: step 0 "
      "has no step before it, so its daylength_dev_s, vlambda_deg_per_day and "
      "valpha_deg_per_day are empty; on a day of midnight Sun or polar night sunrise_h and "
      "sunset_h are empty."}},
    {K::OptionHelp, {"Diese Hilfe anzeigen.", "Show this help."}},
    {K::OptionVersion, {"Die Versionsnummer anzeigen.", "Show the version number."}},
    {K::OptionTable,
     {"Die Jahrestabelle ausgeben. --table=spreadsheet: für eine Tabellenkalkulation in "
      "der Sprache der Texte (Deutsch: durch Semikolons getrennt, mit Dezimalkomma und "
      "deutschen Spaltentiteln; UTF-8 mit Byte-Order-Mark), dieselben Werte.",
      "Print the table of the year. --table=spreadsheet: for a spreadsheet in the "
      "language of the texts (English: comma-separated, with decimal points and English "
      "column titles; UTF-8 with a byte-order mark), the same values."}},
    {K::OptionObliquity,
     {"Faktor für die Ekliptikschiefe (Vorgabe 1; 0: ohne Achsneigung).",
      "Factor for the obliquity of the ecliptic (default 1; 0: no axial tilt)."}},
    {K::OptionEccentricity,
     {"Faktor für die Exzentrizität (Vorgabe 1; 0: Kreisbahn).",
      "Factor for the eccentricity (default 1; 0: a circular orbit)."}},
    {K::OptionShift,
     {"Verschiebung des Periheldurchgangs in Tagen (Vorgabe 0).",
      "Shift of the perihelion passage in days (default 0)."}},
    {K::OptionLanguage,
     {"Sprache der Texte: de (Deutsch) oder en (Englisch); ohne die Option nach "
      "LANGUAGE, LC_ALL, LC_MESSAGES oder LANG.",
      "Language of the texts: de (German) or en (English); without this option from "
      "LANGUAGE, LC_ALL, LC_MESSAGES or LANG."}},
    {K::ValueNameDays, {"TAGE", "DAYS"}},
    {K::ValueNameLanguage, {"SPRACHE", "LANGUAGE"}},
    {K::CommandUsage,
     {"Aufruf: analemma --table[=spreadsheet] [--obliquity-factor F] [--eccentricity-factor F] "
      "[--perihelion-shift TAGE] [--latitude GRAD]   oder im Fenster: analemma [--obliquity-factor F] "
      "[--eccentricity-factor F] [--perihelion-shift TAGE] [--latitude GRAD] [--inside] "
      "[--keys TASTEN]   (mehr mit --help)",
      "Usage: analemma --table[=spreadsheet] [--obliquity-factor F] [--eccentricity-factor F] "
      "[--perihelion-shift DAYS] [--latitude DEG]   or in the window: analemma [--obliquity-factor F] "
      "[--eccentricity-factor F] [--perihelion-shift DAYS] [--latitude DEG] [--inside] "
      "[--keys KEYS]   (more with --help)"}},
    {K::CommandUnknownOption, {"unbekannte Option %1", "unknown option %1"}},
    {K::CommandMissingValue, {"zur Option %1 fehlt der Wert", "the option %1 needs a value"}},
    {K::CommandUnexpectedArgument, {"unerwartetes Argument %1", "unexpected argument %1"}},
    {K::CommandOnlyTable,
     {"ohne Fenster gibt es nur --table, --help und --version",
      "without a window there are only --table, --help and --version"}},
    {K::CommandNotANumber,
     {"%1: %2 ist keine Zahl (Fehler an Stelle %3)", "%1: %2 is not a number (error at position %3)"}},
    {K::CommandUnknownLanguage,
     {"unbekannte Sprache %1 für --language (bekannt: %2)",
      "unknown language %1 for --language (known: %2)"}},
    {K::CommandTableNotWritten,
     {"Die Tabelle konnte nicht geschrieben werden.", "The table could not be written."}},
    {K::CommandUnknownTableForm,
     {"unbekannte Form %1 für --table (bekannt: spreadsheet)",
      "unknown form %1 for --table (known: spreadsheet)"}},
    {K::OptionLatitude,
     {"Die geographische Breite des Beobachters in Grad, -90 bis 90, Süden negativ "
      "(Vorgabe 35): im Fenster für den Himmel, mit --table für die Spalten "
      "noon_altitude_deg, sunrise_h und sunset_h.",
      "The observer's latitude in degrees, -90 to 90, south negative (default 35): in "
      "the window for the sky, with --table for the columns noon_altitude_deg, sunrise_h "
      "and sunset_h."}},
    {K::OptionInside,
     {"Im Fenster: die Himmelskugel von innen als Vorgabe der Frage; ohne die Option, "
      "wenn eine andere Option einer vorbereiteten Stunde gegeben ist, von außen.",
      "In the window: the celestial sphere from inside as the question's default; "
      "without this option, when another option of a prepared lesson is given, from "
      "outside."}},
    {K::OptionKeys,
     {"Im Fenster: diese Tasten nach dem Aufbau des Bildschirms ausführen, als wären sie "
      "getippt (möglich: %1; < und > sind die Pfeiltasten links und rechts, das "
      "Leerzeichen ist ein Schritt; s, Esc und Strg+C nicht).",
      "In the window: carry out these keys after the screen is set up, as if typed "
      "(possible: %1; < and > are the Left and Right arrows, the blank is a step; not s, "
      "Esc or Ctrl+C)."}},
    {K::ValueNameDegrees, {"GRAD", "DEG"}},
    {K::ValueNameKeys, {"TASTEN", "KEYS"}},
    {K::CommandLessonWithTable,
     {"--inside und --keys gelten nur ohne --table", "--inside and --keys work only without --table"}},
    {K::LessonValueRefused, {"%1: %2", "%1: %2"}},
    {K::LessonLatitudeOutside,
     {"%1: %2 liegt nicht zwischen %3 und %4 Grad", "%1: %2 is not between %3 and %4 degrees"}},
    {K::LessonKeyRefused,
     {"%1: das Zeichen %2 an Stelle %3 ist keine Taste, die vorbereitet werden kann "
      "(möglich: %4)",
      "%1: the character %2 at position %3 is no key that can be prepared (possible: %4)"}},
    {K::LessonTooManyKeys,
     {"%1: höchstens %2 Tasten", "%1: at most %2 keys"}},
    {K::LessonViewUnknown,
     {"%1: %2 ist weder %3 noch %4", "%1: %2 is neither %3 nor %4"}},
    {K::HelpUsage, {"Aufruf: %1", "Usage: %1"}},
    {K::HelpOptionsPlaceholder, {"[Optionen]", "[options]"}},
    {K::HelpOptions, {"Optionen:", "Options:"}},

    // The year's table for a spreadsheet
    {K::SpreadsheetSeparator, {";", ","}},
    {K::ColumnStep, {"Schritt", "Step"}},
    {K::ColumnDate, {"Datum", "Date"}},
    {K::ColumnJulianDay, {"Julianischer Tag", "Julian day"}},
    {K::ColumnRightAscension, {"Rektaszension (Grad)", "Right ascension (degrees)"}},
    {K::ColumnDeclination, {"Deklination (Grad)", "Declination (degrees)"}},
    {K::ColumnLongitude, {"Ekliptikale Länge (Grad)", "Ecliptic longitude (degrees)"}},
    {K::ColumnEquationOfTime, {"Zeitgleichung (Minuten)", "Equation of time (minutes)"}},
    {K::ColumnTrueSolarDay,
     {"Wahrer Sonnentag minus 24 Stunden (Sekunden)",
      "True solar day minus 24 hours (seconds)"}},
    {K::ColumnMotionLongitude,
     {"Tägliche Bewegung in Länge (Grad pro Tag)", "Daily motion in longitude (degrees per day)"}},
    {K::ColumnMotionRightAscension,
     {"Tägliche Bewegung in Rektaszension (Grad pro Tag)",
      "Daily motion in right ascension (degrees per day)"}},
    {K::ColumnEotEccentricity,
     {"Zeitgleichung, Anteil der Exzentrizität (Minuten)",
      "Equation of time, eccentricity part (minutes)"}},
    {K::ColumnEotObliquity,
     {"Zeitgleichung, Anteil der Achsneigung (Minuten)",
      "Equation of time, axial tilt part (minutes)"}},

    // The page around the browser version
    {K::PageTableLink, {"Jahrestabelle (CSV)", "Year table (CSV)"}},
    {K::PageTableHint,
     {"Die Zahlen eines Jahres für eine Tabellenkalkulation, wie analemma "
      "--table=spreadsheet sie ausgibt",
      "The numbers of a year for a spreadsheet, as analemma --table=spreadsheet prints them"}},
    {K::PageTableDataLink, {"maschinenlesbar", "machine-readable"}},
    {K::PageTableDataHint,
     {"Dieselben Zahlen mit Kommas und Dezimalpunkten, wie analemma --table sie ausgibt",
      "The same numbers with commas and decimal points, as analemma --table prints them"}},
    {K::PageLessonLink, {"Link zu diesen Einstellungen", "Link to these settings"}},
    {K::PageLessonLinkHint,
     {"Die Adresse dieser Seite mit den Antworten und der Breite kopieren: wer sie öffnet, "
      "beginnt mit diesen Vorgaben.",
      "Copy the address of this page with the answers and the latitude: whoever opens it "
      "starts with these defaults."}},
    {K::PageLessonLinkCopied, {"Die Adresse ist kopiert.", "The address is copied."}},
    {K::PageLessonLinkShown,
     {"Die Adresse zum Kopieren:", "The address to copy:"}},
    {K::PageLessonRefusedCaption, {"Link nicht verwendbar", "Link not usable"}},
    {K::PageEndedCaption, {"Analemma", "Analemma"}},
    {K::PageEnded, {"Das Programm ist beendet.", "The program has ended."}},
    {K::PageRestart, {"Neu starten", "Start again"}},
    {K::PageCrashCaption, {"Programmfehler", "Program error"}},
    {K::PageCrash,
     {"Das Programm ist mit einem Fehler stehen geblieben: %1",
      "The program stopped with an error: %1"}},
    {K::PageAppName, {"Analemma", "Analemma"}},
    // %1 and %2: megabytes, with one decimal.
    {K::PageLoading, {"Analemma wird geladen: %1 von %2 MB", "Loading Analemma: %1 of %2 MB"}},
    {K::PageLoadFailedCaption,
     {"Analemma konnte nicht geladen werden", "Analemma could not be loaded"}},
    // %1: the file, %2: what the server or the browser answered.
    {K::PageLoadMissing,
     {"Die Datei %1 fehlt oder ist nicht zu erreichen (%2).",
      "The file %1 is missing or cannot be reached (%2)."}},
    {K::PageLoadDamaged,
     {"Die Datei %1 ist beschädigt oder unvollständig.", "The file %1 is damaged or incomplete."}},
    {K::PageLoadFromFiles,
     {"Die Seite ist vom Dateisystem (file://) geöffnet: von dort lädt der Browser die Datei %1 "
      "nicht.",
      "The page was opened from the file system (file://): from there the browser does not load "
      "the file %1."}},
    {K::PageLoadNoWebAssembly,
     {"Dieser Browser führt kein WebAssembly aus: das Programm %1 kann hier nicht laufen.",
      "This browser does not run WebAssembly: the program %1 cannot run here."}},
    {K::PageLoadAdvice,
     {"Bitte die Seite von einem Webserver öffnen oder die Ein-Datei-Seite analemma.html "
      "benutzen.",
      "Open the page from a web server, or use the one-file page analemma.html."}},
    {K::PageLoadAdviceBrowser,
     {"Bitte einen aktuellen Browser benutzen (Firefox, Chrome, Edge oder Safari) und "
      "WebAssembly zulassen.",
      "Use a current browser (Firefox, Chrome, Edge or Safari) and allow WebAssembly."}},
    {K::PageScreenName, {"Bild des Programms Analemma", "The Analemma program's picture"}},
    {K::PageScreenTitle,
     {"Titelseite mit der Beschreibung des Programms", "Title page describing the program"}},
    {K::PageScreenSetup,
     {"Jahresdiagramm der Zeitgleichung, Analemma und Mittagshimmel vor dem ersten Zeitschritt",
      "Year diagram of the equation of time, the analemma and the noon sky before the first "
      "time step"}},
    {K::PageScreenStep,
     {"Jahresdiagramm der Zeitgleichung, Analemma und Mittagshimmel. Datum: %1, "
      "Deklination: %2, Zeitgleichung: %3",
      "Year diagram of the equation of time, the analemma and the noon sky. Date: %1, "
      "declination: %2, equation of time: %3"}},
    {K::TouchStep, {"Schritt", "Step"}},
    {K::TouchHide, {"Ausblenden", "Hide"}},
    {K::TouchHideHint, {"Diese Tasten ausblenden (die Taste unten rechts zeigt sie wieder)",
                        "Hide these buttons (the button at the lower right shows them again)"}},
    {K::TouchShow, {"Tasten", "Buttons"}},
    {K::TouchShowHint, {"Die Tasten zum Tippen zeigen", "Show the touch buttons"}},
    {K::TouchRun, {"Lauf ein/aus", "Run on/off"}},
    {K::TouchSlower, {"Langsamer", "Slower"}},
    {K::TouchFaster, {"Schneller", "Faster"}},
    {K::TouchPause, {"Pause", "Pause"}},
    {K::TouchEquationOfTime, {"Zeitgleichung", "Equation of time"}},
    {K::TouchAnalemma, {"Analemma", "Analemma"}},
    {K::TouchDayLength, {"Tageslänge", "True solar day"}},
    {K::TouchPoints, {"Punkte", "Dots"}},
    {K::TouchSky, {"Himmel", "Sky"}},
    {K::TouchSunBefore, {"Sonne vorher", "Sun 30 d earlier"}},
    {K::TouchMonths, {"Monate", "Months"}},
    {K::TouchSave, {"Speichern", "Save"}},
    {K::TouchNewAnswers, {"Neue Eingabe", "New answers"}},

    // The observer's latitude. South of the equator the noon sky is seen
    // looking north. The text block's labels line up their " = " by blanks.
    {K::ViewInsideNorth, {"(Mittagsblick nach Norden)", "(noon view looking north)"}},
    {K::ViewOutsideNorth, {"(Mittagsblick von Norden)", "(noon view from the north)"}},
    {K::LabelLatitude, {"         Breite = ", "     Latitude = "}},
    {K::LatitudeNorth, {" N", " N"}},
    {K::LatitudeSouth, {" S", " S"}},
    {K::LabelNoonAltitude, {"    Mittagshöhe = ", "Noon altitude = "}},
    {K::LabelSunrise, {"  Sonnenaufgang = ", "      Sunrise = "}},
    {K::LabelSunset, {"Sonnenuntergang = ", "       Sunset = "}},
    {K::UnitLocalMeanTime, {" MOZ", " LMT"}},
    {K::MidnightSun, {"Polartag", "midnight Sun"}},
    {K::PolarNight, {"Polarnacht", "polar night"}},
    {K::KeyHelpSunTimes, {"Auf-/Untergang an/aus", "sunrise/sunset on/off"}},
    {K::TouchSunTimes, {"Auf/Unter", "Rise/set"}},
    {K::HeadlineSunTimes, {"Auf-/Untergang", "Sunrise/sunset"}},
    {K::HeadlineSunTimesBoth,
     {"Auf-/Untergang und Zeitgleichung", "Sunrise/sunset and equation of time"}},
    {K::SunTimesScale, {"Auf-/Untergang in h", "Sunrise/sunset in h"}},
    {K::ColumnNoonAltitude,
     {"Mittagshöhe der Sonne (Grad)", "The Sun's noon altitude (degrees)"}},
    {K::ColumnSunrise,
     {"Sonnenaufgang (Stunden, mittlere Ortszeit)", "Sunrise (hours, local mean time)"}},
    {K::ColumnSunset,
     {"Sonnenuntergang (Stunden, mittlere Ortszeit)", "Sunset (hours, local mean time)"}},
    // The key table's own: the names of the keys that are no characters, the
    // key help's second key of the restart row, the orbit's panel ("o").
    {K::KeyNameQuit, {"Strg-C", "Ctrl+C"}},
    {K::KeyHelpQuit, {"Abbruch des Programms", "quit the program"}},
    {K::KeyHelpOrbitPanel, {"Bahn", "orbit"}},
    {K::TouchOrbitPanel, {"Bahn", "Orbit"}},
    {K::KeyNameUp, {"hoch", "up"}},
    {K::KeyNameDown, {"runter", "down"}},
    {K::PanelTitle, {"Bahn und Ort, %1: zurück zur Tastenhilfe", "Orbit and place, %1: back to the key help"}},
    {K::PanelKeys, {"%1/%2: Regler wählen, %3/%4: ändern, %5: Vorgabe", "%1/%2: choose, %3/%4: change, %5: default"}},
    {K::PanelLargeKeys, {"mit Umschalt (%1/%2): in großen Schritten", "with Shift (%1/%2): in large steps"}},
    {K::PanelObliquity, {"Ekliptik-Faktor", "Obliquity factor"}},
    {K::PanelEccentricity, {"Exzentrizität-Faktor", "Eccentricity factor"}},
    {K::PanelShift, {"delta Perihel", "Perihelion shift"}},
    {K::PanelLatitude, {"Breite", "Latitude"}},
    {K::PanelRange, {"(%1 bis %2)", "(%1 to %2)"}},
    {K::PanelRefused, {"%1 abgelehnt (Modell versagt)", "%1 refused (the model fails)"}},
};
