/*
 * A script window holding control arrays: per kind, a map from index to ScriptControl, where index
 * 0 is a hidden template made with the window and kept through Unload. Load adds elements sized in
 * twips and routes their clicks to the Clicked callback through a deferred call; element looks
 * them up for scripts and raises the engine's error when absent. Unload, also run on close, drops
 * all but the templates. Show, resize and move each schedule one deferred keepOnScreen that fits
 * the window into the screen's free area.
 */
#include "ScriptForm.h"
#include "ResStrings.h"
#include "ScriptControl.h"
#include "Engine.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
// The language's errors for control arrays.
constexpr int kOverflow = 6;
constexpr int kNoElement = 340;
constexpr int kAlreadyLoaded = 360;
// Load checks indexes against the 16-bit range first: 40000 gives error 6, -5 gives 340.
constexpr int kMaxIndex = 32767; // indexes are 16-bit

int toPx(int twips) { return int(std::lround(twips / ScriptForm::twipsPerPixel())); }

// A kind without a widget returns null, so its ScriptControl has none; combo boxes are editable,
// drive list boxes are not.
QWidget *makeWidget(int kind, QWidget *parent)
{
    switch (kind) {
    case ScriptForm::kButton: return new QPushButton(parent);
    case ScriptForm::kLabel: return new QLabel(parent);
    case ScriptForm::kTextBox: return new QLineEdit(parent);
    case ScriptForm::kEditBox: return new QPlainTextEdit(parent);
    case ScriptForm::kComboBox: {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        return c;
    }
    case ScriptForm::kListBox:
    case ScriptForm::kFileListBox:
    case ScriptForm::kDirListBox: return new QListWidget(parent);
    case ScriptForm::kCheckBox: return new QCheckBox(parent);
    case ScriptForm::kPictureBox: return new QLabel(parent);
    case ScriptForm::kDriveListBox: return new QComboBox(parent);
    default: return nullptr; // timers
    }
}

// Both tables are indexed by kind; an empty template text leaves that template's widget without
// text.
const char *const kArrayNames[] = {"Buttons", "Labels", "TextBoxes", "EditBoxes", "ComboBoxes", "ListBoxes",
                                   "CheckBoxes", "PictureBoxes", "FileListBoxes", "DirListBoxes",
                                   "DriveListBoxes", "Timers"};
const char *const kTemplateText[] = {"Button", "Label", "TextBox", "EditBox", "ComboBox", "", "CheckBox", "", "", "",
                                     "", ""};
} // namespace

double ScriptForm::twipsPerPixel()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    // 1440 twips make an inch: at 96 dpi a pixel is 15 twips, and a missing screen or non-positive
    // dpi falls back to 96.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

QString ScriptForm::ErrorText(int number)
{
    // Only these two numbers have text; any other, 6 among them, gives an empty string.
    switch (number) {
    case kNoElement: return QStringLiteral("Control array element doesn't exist");
    case kAlreadyLoaded: return QStringLiteral("Object already loaded");
    default: return QString();
    }
}

// A tool window of the main window: it stays above it while the user works in both.
ScriptForm::ScriptForm(QWidget *parent) : QWidget(parent, parent ? Qt::Tool : Qt::Window)
{
    setObjectName(QStringLiteral("ScriptForm"));
    setWindowTitle(ResString(897));
    resize(toPx(4650), toPx(3840));
    for (int k = 0; k < KindCount; ++k) {
        QWidget *w = makeWidget(k, this);
        auto *c = new ScriptControl(k, 0, w, this);
        if (w) {
            w->setObjectName(QString::fromLatin1(kArrayNames[k]) + QStringLiteral("_0"));
            c->SetText(QString::fromLatin1(kTemplateText[k]));
            w->hide();
        }
        // Every kind gets its template at index 0, with or without a widget, so value(0) in Load
        // finds one.
        m_items[k].insert(0, c);
    }
    // The list box template is the one template made visible.
    ScriptControl *list = m_items[kListBox].value(0);
    list->SetLeft(360);
    list->SetTop(2040);
    list->SetWidth(1575);
    list->SetHeight(1425);
    list->SetVisible(true);
    m_items[kTimer].value(0)->SetEnabled(false);
}

int ScriptForm::Width() const { return int(std::lround(width() * twipsPerPixel())); }
void ScriptForm::SetWidth(int twips) { resize(std::max(1, toPx(twips)), height()); }
int ScriptForm::Height() const { return int(std::lround(height() * twipsPerPixel())); }
void ScriptForm::SetHeight(int twips) { resize(width(), std::max(1, toPx(twips))); }

void ScriptForm::Move(int left, int top, const QVariant &w, const QVariant &h)
{
    move(toPx(left), toPx(top));
    if (w.isValid()) SetWidth(w.toInt());
    if (h.isValid()) SetHeight(h.toInt());
}

bool ScriptForm::Load(Kind kind, int index, const QString &caption, const QString &procedure, int *error)
{
    if (index > kMaxIndex || index < -kMaxIndex - 1) {
        *error = kOverflow;
        return false;
    }
    if (index < 0) {
        *error = kNoElement;
        return false;
    }
    // Index 0 always holds the template, so it can never be loaded; a repeated index gives 360
    // too.
    if (m_items[kind].contains(index)) { // also index 0, the template
        *error = kAlreadyLoaded;
        return false;
    }
    QWidget *w = makeWidget(kind, this);
    auto *c = new ScriptControl(kind, index, w, this);
    m_items[kind].insert(index, c);
    if (w) {
        w->setObjectName(QString::fromLatin1(kArrayNames[kind]) + QLatin1Char('_') + QString::number(index));
        const ScriptControl *tmpl = m_items[kind].value(0);
        // The template's height is copied first; the four text kinds then override it with 200
        // twips.
        c->SetHeight(tmpl->Height());
    }
    // New elements start at the window's top-left, 300 twips wide, about 20 px at 96 dpi.
    c->SetLeft(0);
    c->SetTop(0);
    c->SetWidth(300);
    if (kind == kButton || kind == kLabel || kind == kTextBox || kind == kEditBox)
        c->SetHeight(200);
    const QString n = QString::number(index);
    switch (kind) {
    case kButton: c->SetText(QStringLiteral("Button ") + n); break;
    case kLabel: c->SetText(caption); break;
    case kTextBox: c->SetText(QStringLiteral("Textbox ") + n); break;
    case kEditBox: c->SetText(QStringLiteral("Editbox ") + n); break;
    case kComboBox: c->SetText(QStringLiteral("Combobox ") + n); break;
    default: break;
    }
    if (!procedure.isEmpty())
        c->SetTag(procedure);
    // Clicks run after the widget's own handling, so a run may change the window freely.
    auto click = [this, c] {
        QPointer<ScriptControl> guard(c);
        // The zero-delay call runs from the event loop, and the QPointer skips it when the control
        // was deleted in between, as Unload's deleteLater does.
        QTimer::singleShot(0, this, [this, guard] {
            if (guard && Clicked)
                Clicked(guard->Tag());
        });
    };
    // Buttons and list box item clicks connect directly; labels get the event filter, which emits
    // the control's clicked, deferred by the connection below.
    if (auto *b = qobject_cast<QPushButton *>(w))
        connect(b, &QPushButton::clicked, c, click);
    else if (kind == kLabel)
        w->installEventFilter(this);
    else if (kind == kListBox)
        connect(static_cast<QListWidget *>(w), &QListWidget::itemClicked, c, click);
    connect(c, &ScriptControl::clicked, c, click);
    c->SetVisible(true);
    show();
    return true;
}

QObject *ScriptForm::element(Kind kind, const QVariant &index)
{
    bool ok = false;
    const int i = index.toInt(&ok);
    // A non-numeric index and a missing element both raise error 340 and return null.
    if (ScriptControl *c = ok ? m_items[kind].value(i) : nullptr)
        return c;
    vbs::Engine::raiseError(kNoElement, ErrorText(kNoElement));
    return nullptr;
}

bool ScriptForm::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        // Only left-button releases on loaded labels count; templates at index 0 are skipped.
        for (ScriptControl *c : std::as_const(m_items[kLabel]))
            if (c->widget() == watched && c->Index() > 0)
                emit c->clicked();
    }
    return QWidget::eventFilter(watched, e);
}

void ScriptForm::Unload()
{
    hide();
    for (auto &items : m_items) {
        for (auto it = items.begin(); it != items.end();) {
            if (it.key() == 0) {
                ++it;
                continue;
            }
            // Deleted later, so code still running in the current event keeps a live control; its
            // widget is hidden at once because it goes only with the control.
            it.value()->deleteLater();
            if (QWidget *w = it.value()->widget())
                w->hide();
            it = items.erase(it);
        }
    }
}

void ScriptForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    keepOnScreen();
    fitLater();
}

void ScriptForm::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    fitLater();
}

void ScriptForm::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    fitLater();
}

// Once the platform (and the window manager's frame) has settled on the new geometry.
void ScriptForm::fitLater()
{
    // m_fitPending folds several show, resize and move events into one deferred fit.
    if (!isVisible() || m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        if (isVisible())
            keepOnScreen();
    });
}

void ScriptForm::keepOnScreen()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    // m_fitting stops a nested fit while this one resizes or moves the window.
    if (!s || m_fitting)
        return;
    m_fitting = true;
    const QRect free = s->availableGeometry();
    // Before the window manager has framed the window, its frame is estimated.
    QRect frame = frameGeometry();
    // Equal rectangles mean no frame yet; the estimate adds 4 px on each side plus the title bar
    // height on top.
    if (frame == geometry())
        frame.adjust(-4, -style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) - 4, 4, 4);
    const QMargins border(geometry().left() - frame.left(), geometry().top() - frame.top(),
                          frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
    // Shrinks the window only when it exceeds the free area minus the frame.
    const QSize room = free.size().shrunkBy(border);
    if (width() > room.width() || height() > room.height())
        resize(std::min(width(), room.width()), std::min(height(), room.height()));
    frame.setSize(size().grownBy(border));
    // For a 1920-px-wide area and a 400-px frame at x 1700, the highest x is 1520, so the window
    // moves 180 px left; max keeps the bounds ordered when the frame is wider than the area,
    // pinning it to the left edge.
    const QPoint topLeft(std::clamp(frame.left(), free.left(), std::max(free.left(), free.right() + 1 - frame.width())),
                         std::clamp(frame.top(), free.top(), std::max(free.top(), free.bottom() + 1 - frame.height())));
    if (topLeft != frame.topLeft())
        move(pos() + (topLeft - frame.topLeft()));
    m_fitting = false;
}

void ScriptForm::closeEvent(QCloseEvent *e)
{
    // Closing the window unloads what the script put in, as closing a form does.
    e->ignore();
    // Ignoring the close keeps the window object alive; Unload hides it and drops every loaded
    // element.
    Unload();
}
