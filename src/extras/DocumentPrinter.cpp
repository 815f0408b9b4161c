#include "DocumentPrinter.h"

#include "EditControl.h"

#include <Qsci/qsciscintilla.h>
#include <QFontMetrics>
#include <QPainter>
#include <QScopeGuard>
#include <vector>

namespace {
// Scintilla's text range of SCI_GETSTYLEDTEXT (positions are longs in this version).
struct TextRange {
    struct { long cpMin; long cpMax; } chrg;
    char *lpstrText;
};
constexpr int kStyles = 256;
constexpr int kStyleDefault = 32;
constexpr int kPrintBlackOnWhite = 2;
constexpr int kPrintColourOnWhite = 3;
}

DocumentPrinter::DocumentPrinter() : QsciPrinter(QPrinter::HighResolution)
{
    setWrapMode(QsciScintilla::WrapWord);
}

bool DocumentPrinter::Apply(const PrintSettings &settings, QString *error)
{
    m_settings = settings;
    if (const auto dpi = settings.Resolution())
        setResolution(*dpi);
    setFullPage(false);
    QPageLayout layout = pageLayout();
    layout.setOrientation(settings.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    layout.setUnits(QPageLayout::Millimeter);
    // Margins below what the printer can reach become its smallest ones.
    const QMarginsF wanted = settings.MarginsMm(resolution());
    const QMarginsF least = layout.minimumMargins();
    const QMarginsF m(std::max(wanted.left(), least.left()), std::max(wanted.top(), least.top()),
                      std::max(wanted.right(), least.right()), std::max(wanted.bottom(), least.bottom()));
    const QSizeF page = layout.fullRect(QPageLayout::Millimeter).size();
    // Room for at least one line of the print font and the footer.
    const double lineMm = settings.fontSize * 25.4 / 72.0 * 1.5;
    if (m.left() + m.right() >= page.width() - lineMm || m.top() + m.bottom() >= page.height() - 3 * lineMm) {
        if (error)
            *error = QStringLiteral("margins");
        return false;
    }
    layout.setMode(QPageLayout::StandardMode);
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(m);
    setPageLayout(layout);
    return true;
}

void DocumentPrinter::formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr)
{
    QFont font = m_settings.Font();
    font.setUnderline(false);
    const QFontMetrics fm(font, painter.device());
    const QRect footer(area.left(), area.bottom() - fm.height() + 1, area.width(), fm.height());
    if (drawing) {
        painter.save();
        painter.setFont(font);
        painter.setPen(Qt::black);
        QString text = footerFormat;
        text.replace(QLatin1String("%s"), QString::number(pagenr));
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom, text);
        painter.restore();
    }
    // A blank line between the text and the footer.
    area.setBottom(footer.top() - fm.height());
}

bool DocumentPrinter::Print(QsciScintilla *editor, bool selectionOnly, QString *error)
{
    if (!editor)
        return true;
    long from = 0;
    long to = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    if (selectionOnly) {
        from = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        to = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    }
    if (from >= to)
        return true;
    // The document styles what it shows only: style the range before copying it.
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, from, to);

    // A hidden view of its own prints: the document's styles with the print font, no margins
    // or line numbers, and nothing the user sees changes while it prints.
    QsciScintillaBase view;
    view.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    view.SendScintilla(QsciScintillaBase::SCI_SETTABWIDTH, editor->SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH));
    for (int margin = 0; margin < 5; ++margin)
        view.SendScintilla(QsciScintillaBase::SCI_SETMARGINWIDTHN, margin, 0L);
    const QByteArray fontName = m_settings.fontName.toUtf8();
    const long rgbColour = long(m_settings.colour) & 0xFFFFFF;
    for (int s = 0; s < kStyles; ++s) {
        view.SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, s, editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, s));
        view.SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, s, editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, s));
        view.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, s, fontName.constData());
        view.SendScintilla(QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL, s, long(m_settings.fontSize * 100));
        view.SendScintilla(QsciScintillaBase::SCI_STYLESETBOLD, s, long(m_settings.bold));
        view.SendScintilla(QsciScintillaBase::SCI_STYLESETITALIC, s, long(m_settings.italic));
        view.SendScintilla(QsciScintillaBase::SCI_STYLESETUNDERLINE, s, long(m_settings.underline));
        view.SendScintilla(QsciScintillaBase::SCI_STYLESETVISIBLE, s, 1L);
    }
    // Plain text takes the print colour; highlighted words keep the colours of their scheme.
    view.SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, 0, rgbColour);
    view.SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, kStyleDefault, rgbColour);
    view.SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE,
                       colorMode() == QPrinter::Color ? kPrintColourOnWhite : kPrintBlackOnWhite);

    std::vector<char> cells(size_t(to - from) * 2 + 2);
    TextRange range{{from, to}, cells.data()};
    editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEDTEXT, 0UL, static_cast<void *>(&range));
    size_t cellBytes = size_t(to - from) * 2;
    // The line feeds that cut very long lines for the screen are no text: the page wraps them.
    if (auto *control = qobject_cast<EditControl *>(editor); control && control->HasDisplayBreaks()) {
        size_t kept = 0;
        for (long pos = from; pos < to; ++pos) {
            if (control->Breaks().isBreak(pos))
                continue;
            const size_t at = size_t(pos - from) * 2;
            cells[kept++] = cells[at];
            cells[kept++] = cells[at + 1];
        }
        cellBytes = kept;
    }
    view.SendScintilla(QsciScintillaBase::SCI_ADDSTYLEDTEXT, (unsigned long)cellBytes, cells.data());

    // On a real printer each copy is a job of its own; a PDF file holds them one after another.
    const int copies = std::max(1, copyCount());
    if (outputFormat() == QPrinter::NativeFormat && copies > 1) {
        setCopyCount(1);
        const auto restore = qScopeGuard([this, copies] { setCopyCount(copies); });
        for (int i = 0; i < copies; ++i)
            if (!printOnce(&view, error))
                return false;
        return true;
    }
    return printOnce(&view, error);
}

bool DocumentPrinter::printOnce(QsciScintillaBase *view, QString *error)
{
    QPainter painter;
    if (!painter.begin(this)) {
        if (error)
            *error = printerName().isEmpty() ? outputFileName() : printerName();
        return false;
    }
    printRange(view, painter);
    painter.end();
    return true;
}
