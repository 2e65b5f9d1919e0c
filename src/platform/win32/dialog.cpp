// The question dialog, built in code: the caption, the prompt, the note
// line under it (when there is a note), the edit field with the default
// answer selected, OK (the default button) and cancel (Esc). Modal over the main
// window with a loop of its own, in which the ticks go on.

#include <algorithm>
#include <string>

#include "platform/win32/win32platform.h"

#include <commctrl.h>

#include "platform/platform.h"

namespace {

// Asks the user for one line of text by building a window from plain child controls, then running
// a nested message loop until a button, a close or WM_QUIT ends it. The window procedure only
// records the outcome in the Showing that Open points at; AskText owns that record on its stack,
// reads the edit field and destroys the window afterwards. The dialog's handle, the modal depth,
// the button texts, the note and the area to keep clear live in the shared state W. Open and
// W.Dialog are saved and restored around the loop, so a question asked from within another one's
// loop works.
const wchar_t DialogClass[] = L"AnalemmaQuestion";
// These must differ from IDOK and IDCANCEL, the ids of the two buttons, because DialogProc tells
// the buttons apart by id alone.
constexpr int PromptId = 100, NoteId = 101, EditId = 102;

// The dialog's measures, pixels at 96 dots per inch.
constexpr int Margin = 12, Gap = 8, LineHeight = 20, EditHeight = 24, ButtonWidth = 96,
              ButtonHeight = 28, MinClientWidth = 336, MaxClientWidth = 900;

// The outcome of one dialog: Done ends AskText's loop, Accepted makes it read the edit field.
// Cancel and a quit leave Accepted false.
struct Showing {
    bool Done = false;
    bool Accepted = false;
};
// The innermost running dialog's record. It is null until the first dialog's layout is finished,
// so commands and closes that come earlier change nothing.
Showing* Open = nullptr;
HFONT DialogFont = nullptr;

// The class is an ordinary window class, not the system's dialog class, so what a dialog manager
// would answer has to be answered here.
LRESULT CALLBACK DialogProc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        // IsDialogMessageW asks this when Enter is pressed; the reply turns the key into a
        // WM_COMMAND with IDOK.
        case DM_GETDEFID:
            return MAKELRESULT(IDOK, DC_HASDEFID);
        case WM_COMMAND:
            // Enter and Esc arrive here too: IsDialogMessageW sends them as IDOK and IDCANCEL with
            // a zero high word, which equals BN_CLICKED.
            if (Open && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) && HIWORD(w) == BN_CLICKED) {
                Open->Done = true;
                Open->Accepted = LOWORD(w) == IDOK;
                return 0;
            }
            break;
        case WM_CLOSE:
            // Closed otherwise than by its buttons: taken as OK.
            if (Open) {
                Open->Done = true;
                Open->Accepted = true;
            }
            // Not passed on to DefWindowProcW, which would destroy the window before AskText has
            // read the edit field.
            return 0;
        default:
            break;
    }
    return DefWindowProcW(dialog, message, w, l);
}

// Registers once; after a failure the next call tries again.
bool RegisterDialogClass() {
    static bool done = false;
    if (done) return true;
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = DialogProc;
    c.hInstance = W.Instance;
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour used as a class brush is given as its index plus one, so that index 0 is not
    // taken for no brush.
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = DialogClass;
    done = RegisterClassExW(&c) != 0;
    return done;
}

// The controls and TextWidth share this one cached font, so measured widths match what is drawn.
// The stock font stands in when the system's message font can't be had.
HFONT Font() {
    if (!DialogFont) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            DialogFont = CreateFontIndirectW(&metrics.lfMessageFont);
        if (!DialogFont) DialogFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    return DialogFont;
}

int TextWidth(HWND window, const std::wstring& text) {
    HDC dc = GetDC(window);
    // A window's DC starts with another font selected, which would give widths that don't fit the
    // labels.
    HGDIOBJ old = SelectObject(dc, Font());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx;
}

HWND Child(HWND parent, const wchar_t* cls, const std::wstring& text, DWORD style, int id) {
    // The class name is compared as a string, not as a pointer. Size and position are placeholders
    // until AskText lays the controls out.
    HWND h = CreateWindowExW(cls == std::wstring(L"EDIT") ? WS_EX_CLIENTEDGE : 0, cls, text.c_str(),
                             WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                             reinterpret_cast<HMENU>(intptr_t(id)), W.Instance, nullptr);
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
    return h;
}

// Where the dialog goes: centred over the main window, unless that covers
// what the program keeps clear; then below that, or as low as the screen
// allows.
POINT Place(int width, int height) {
    RECT client{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (W.Window) {
        GetClientRect(W.Window, &client);
        // Maps both corners to screen coordinates, which a popup window's position needs.
        MapWindowPoints(W.Window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    }
    POINT p{client.left + (client.right - client.left - width) / 2,
            client.top + (client.bottom - client.top - height) / 2};
    // Right below left, or bottom above top, means that there is no area to keep clear.
    if (W.ClearRight >= W.ClearLeft && W.ClearBottom >= W.ClearTop) {
        const double r = W.Ratio;
        // The area is in drawing coordinates with its last pixel included, hence the + 1: at ratio
        // 1.5 a ClearRight of 99 ends at pixel 150.
        const RECT keep{client.left + LONG(W.ClearLeft * r), client.top + LONG(W.ClearTop * r),
                        client.left + LONG((W.ClearRight + 1) * r),
                        client.top + LONG((W.ClearBottom + 1) * r)};
        const RECT box{p.x, p.y, p.x + width, p.y + height};
        RECT overlap;
        if (IntersectRect(&overlap, &box, &keep)) {
            const LONG below = keep.bottom + Gap;
            const LONG room = client.bottom - below;
            // With the client's bottom at 1080, the area's at 600 and a height of 200, below is
            // 608, room 472 and the top 744. With the area's bottom at 1000 only 72 remain, so the
            // top is 880 and the area is partly covered.
            p.y = room >= height ? below + (room - height) / 2 : client.bottom - height;
            // A dialog taller than the client area keeps its caption in view and runs over at the
            // bottom.
            p.y = std::max(p.y, client.top);
        }
    }
    return p;
}

// The hints shown while the pointer rests on the dialog (hint) and on its
// cancel button (cancelHint); none for an empty text.
HWND AddHints(HWND dialog, const std::wstring& hint, HWND cancel, const std::wstring& cancelHint) {
    if (hint.empty() && cancelHint.empty()) return nullptr;
    static bool controls = false;
    if (!controls) {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
        controls = InitCommonControlsEx(&init) != FALSE;
    }
    HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                                W.Instance, nullptr);
    if (!tips) return nullptr;
    // Setting a width also lets a long hint wrap onto several lines.
    SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, 600);
    const auto add = [&](HWND window, const std::wstring& text) {
        if (text.empty()) return;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // The tooltip watches the tool windows' mouse messages itself, so AskText's loop need not
        // relay them.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = dialog;
        tool.uId = reinterpret_cast<UINT_PTR>(window);
        tool.lpszText = const_cast<wchar_t*>(text.c_str());
        SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    };
    // The whole dialog but the cancel button shows the question's hint.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        add(child, child == cancel && !cancelHint.empty() ? cancelHint : hint);
    add(dialog, hint);
    return tips;
}

}  // namespace

namespace Platform {

void PrepareAskText() { RegisterDialogClass(); }

// Relabels an open dialog at once, but its cancel hint stays as it was when the dialog was built.
void SetAskTextButtons(const AskTextButtons& buttons) {
    W.Buttons = buttons;
    if (W.Dialog) {
        SetDlgItemTextW(W.Dialog, IDOK, WideFrom1252(buttons.OK).c_str());
        SetDlgItemTextW(W.Dialog, IDCANCEL, WideFrom1252(buttons.Cancel).c_str());
    }
}

// Read while AskText builds a dialog and not cleared by it, so the note stays for later questions
// until replaced.
void SetAskTextNote(const std::string& note) { W.Note = note; }

// Takes drawing coordinates. An open dialog moves at once, but only the innermost one.
void KeepDialogsClearOf(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    W.ClearLeft = left;
    W.ClearTop = top;
    W.ClearRight = right;
    W.ClearBottom = bottom;
    if (W.Dialog) {
        RECT r;
        GetWindowRect(W.Dialog, &r);
        const POINT p = Place(r.right - r.left, r.bottom - r.top);
        SetWindowPos(W.Dialog, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// On true, answer holds the edited text, possibly empty. On false (cancelled, quit, or no window)
// it is left untouched.
bool AskText(const std::string& prompt, const std::string& hint, const std::string& title,
             std::string& answer) {
    if (!RegisterDialogClass()) return false;
    Present();
    // Without WS_VISIBLE the dialog stays hidden while it is filled and measured.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, DialogClass, WideFrom1252(title).c_str(), style,
                                  0, 0, 100, 100, W.Window, nullptr, W.Instance, nullptr);
    if (!dialog) return false;
    const std::wstring promptText = WideFrom1252(prompt), answerText = WideFrom1252(answer);
    HWND promptLabel = Child(dialog, L"STATIC", promptText, SS_LEFT | SS_NOPREFIX, PromptId);
    const std::wstring noteText = WideFrom1252(W.Note);
    HWND note = noteText.empty() ? nullptr
                                 : Child(dialog, L"STATIC", noteText, SS_LEFT | SS_NOPREFIX, NoteId);
    // Tab follows the order of creation: edit field, OK, cancel.
    HWND edit = Child(dialog, L"EDIT", answerText, WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, EditId);
    HWND ok = Child(dialog, L"BUTTON", WideFrom1252(W.Buttons.OK.empty() ? "OK" : W.Buttons.OK),
                    WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    HWND cancel = Child(dialog, L"BUTTON", WideFrom1252(W.Buttons.Cancel), WS_TABSTOP | BS_PUSHBUTTON,
                        IDCANCEL);
    // Lay out: the prompt's width, at least the edit field's for the answer.
    const int clientWidth = std::clamp(
        std::max({TextWidth(dialog, promptText), TextWidth(dialog, noteText),
                  TextWidth(dialog, answerText) + 40}) + 2 * Margin,
        MinClientWidth, MaxClientWidth);
    // An answer 380 wide under a 400 wide prompt gives 380 + 40 + 24 = 444 for the client and 420
    // here.
    const int inner = clientWidth - 2 * Margin;
    int y = Margin;
    MoveWindow(promptLabel, Margin, y, inner, LineHeight, FALSE);
    y += LineHeight;
    if (note) {
        MoveWindow(note, Margin, y, inner, LineHeight, FALSE);
        y += LineHeight;
    }
    y += Gap;
    MoveWindow(edit, Margin, y, inner, EditHeight, FALSE);
    y += EditHeight + Gap + 4;
    MoveWindow(cancel, clientWidth - Margin - ButtonWidth, y, ButtonWidth, ButtonHeight, FALSE);
    MoveWindow(ok, clientWidth - Margin - 2 * ButtonWidth - Gap, y, ButtonWidth, ButtonHeight, FALSE);
    y += ButtonHeight + Margin;
    // The height comes to 116 without a note and 136 with one.
    RECT outer{0, 0, clientWidth, y};
    AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    const POINT p = Place(width, height);
    SetWindowPos(dialog, HWND_TOP, p.x, p.y, width, height, 0);
    HWND tips = AddHints(dialog, WideFrom1252(hint), cancel, WideFrom1252(W.Buttons.CancelHint));

    Showing showing;
    Showing* outerShowing = Open;
    HWND outerDialog = W.Dialog;
    Open = &showing;
    W.Dialog = dialog;
    ++W.ModalDepth;
    // A disabled window gets no keys or clicks, yet posted messages such as TickMessage still
    // reach it.
    if (W.Window) EnableWindow(W.Window, FALSE);
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    SetActiveWindow(dialog);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // The dialog's own loop: the ticks, posted to the main window, go on.
    MSG message;
    bool quit = false;
    while (!showing.Done) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // Zero is WM_QUIT and -1 an error; both end the dialog unaccepted.
        if (got <= 0) {
            quit = true;
            break;
        }
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    std::string edited;
    if (showing.Accepted) {
        const int n = GetWindowTextLengthW(edit);
        std::wstring text(std::size_t(n) + 1, L'\0');
        GetWindowTextW(edit, text.data(), n + 1);
        text.resize(std::size_t(n));
        // Back into Windows-1252; what it cannot hold becomes '?'.
        const int m = WideCharToMultiByte(1252, 0, text.c_str(), n, nullptr, 0, "?", nullptr);
        // An empty field gives m = 0, so edited stays empty and the second conversion is skipped.
        edited.assign(std::size_t(std::max(m, 0)), '\0');
        if (m > 0) WideCharToMultiByte(1252, 0, text.c_str(), n, edited.data(), m, "?", nullptr);
    }
    --W.ModalDepth;
    WakeTicks();
    Open = outerShowing;
    W.Dialog = outerDialog;
    // Comes before the dialog is destroyed: with its owner still disabled, Windows would activate
    // some other window. An outer dialog keeps the main window disabled.
    if (W.Window && !outerDialog) EnableWindow(W.Window, TRUE);
    if (tips) DestroyWindow(tips);
    DestroyWindow(dialog);
    HWND next = outerDialog ? outerDialog : W.Window;
    if (next) {
        SetForegroundWindow(next);
        SetActiveWindow(next);
        SetFocus(next);
    }
    // This loop has consumed the WM_QUIT, so it is posted again for the enclosing loop to end with
    // the same status.
    if (quit) PostQuitMessage(int(message.wParam));
    if (!showing.Accepted) return false;
    answer = edited;
    return true;
}

}  // namespace Platform
