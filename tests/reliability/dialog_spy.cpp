// Preloaded into the program by the reliability tests (never linked into
// it), it writes down what the program's dialogs say, one line of UTF-8 per
// showing, to the file named by DIALOG_SPY_FILE:
//   box<TAB>title<TAB>text             for every error box
//   question<TAB>prompt<TAB>default    when the input dialog is shown
//   dialog<TAB>caption<TAB>buttons     with it: its caption, the buttons' texts
//                                      joined by '|' 
//   answer<TAB>text                    when it has closed
// so that a test can read the texts that are only pixels on the screen. The
// dialogs themselves are then shown as usual.
//
// With DIALOG_SPY_TEXT_FILE set, it writes down in that file, too, every
// text the program draws on its screen (title page, headline, key help...):
//   text<TAB>x,y,colour<TAB>text
// with the baseline's start and the pen's colour (#rrggbb).
//
// With DIALOG_SPY_HEAP_FILE set, it also keeps in that file, from the first
// question on and renewed five times a second, how many bytes of the heap
// are in use: "asan <bytes>" as the sanitizer's allocator counts them, or
// "malloc <bytes>" as the C library's does. Resident memory alone cannot
// tell the program's memory from the sanitizer's own.

#include <QByteArray>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointF>
#include <QPushButton>
#include <QStringList>
#include <QString>

#include <dlfcn.h>
#include <malloc.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

void Record(const char* kind, const QString& first, const QString& second,
            const char* variable = "DIALOG_SPY_FILE") {
    const char* path = std::getenv(variable);
    if (!path || !*path) return;
    if (std::FILE* f = std::fopen(path, "a")) {
        QString line = QString::fromLatin1(kind) + u'\t' + first + u'\t' + second;
        line.replace(u'\n', u' ');
        const QByteArray bytes = line.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
        std::fclose(f);
    }
}

void ReportHeap(const std::string& path) {
    const std::string part = path + ".part";
    for (;;) {
        unsigned long long bytes;
        const char* kind;
        if (__sanitizer_get_current_allocated_bytes) {
            kind = "asan";
            bytes = __sanitizer_get_current_allocated_bytes();
        } else {
            kind = "malloc";
            const struct mallinfo2 info = mallinfo2();
            bytes = info.uordblks + info.hblkhd;
        }
        if (std::FILE* f = std::fopen(part.c_str(), "w")) {
            std::fprintf(f, "%s %llu\n", kind, bytes);
            std::fclose(f);
            std::rename(part.c_str(), path.c_str());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

void StartHeapReports() {
    static bool started = false;
    const char* path = std::getenv("DIALOG_SPY_HEAP_FILE");
    if (started || !path || !*path) return;
    started = true;
    std::thread(ReportHeap, std::string(path)).detach();
}

template <typename Function>
Function Real(const char* name) {
    void* f = dlvsym(RTLD_NEXT, name, "Qt_6");
    if (!f) std::abort();
    return reinterpret_cast<Function>(f);
}

}  // namespace

QMessageBox::StandardButton QMessageBox::critical(QWidget* parent, const QString& title,
                                                  const QString& text, StandardButtons buttons,
                                                  StandardButton defaultButton) {
    using Function = StandardButton (*)(QWidget*, const QString&, const QString&,
                                        StandardButtons, StandardButton);
    static const Function real = Real<Function>(
        "_ZN11QMessageBox8criticalEP7QWidgetRK7QStringS4_6QFlagsINS_14StandardButtonEES6_");
    Record("box", title, text);
    return real(parent, title, text, buttons, defaultButton);
}

void QPainter::drawText(const QPointF& p, const QString& s) {
    using Function = void (*)(QPainter*, const QPointF&, const QString&);
    static const Function real = Real<Function>("_ZN8QPainter8drawTextERK7QPointFRK7QString");
    static const bool wanted = [] {
        const char* path = std::getenv("DIALOG_SPY_TEXT_FILE");
        return path && *path;
    }();
    if (wanted)
        Record("text",
               QString::number(int(p.x())) + u',' + QString::number(int(p.y())) + u',' +
                   pen().color().name(),
               s, "DIALOG_SPY_TEXT_FILE");
    real(this, p, s);
}

int QDialog::exec() {
    using Function = int (*)(QDialog*);
    static const Function real = Real<Function>("_ZN7QDialog4execEv");
    const QLineEdit* edit = findChild<QLineEdit*>();
    const QLabel* label = findChild<QLabel*>();
    if (!edit || !label) return real(this);
    StartHeapReports();
    Record("question", label->text(), edit->text());
    QStringList buttons;
    for (const QPushButton* button : findChildren<QPushButton*>()) buttons << button->text();
    Record("dialog", windowTitle(), buttons.join(u'|'));
    const int result = real(this);
    Record("answer", edit->text(), QString());
    return result;
}
