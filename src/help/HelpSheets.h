#pragma once
#include "HelpContents.h"
#include "StartPageData.h"

#include <QWidget>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// Sheet 5 of the side panel: the contents of the manual in the tree `tvwHelptree`. A section
// shows a closed book (an open one while expanded), an entry a page; each item's tag (the
// "Tag" property of the item's data) is its topic id.
class HelpTreeSheet : public QWidget
{
    Q_OBJECT
public:
    explicit HelpTreeSheet(QWidget *parent = nullptr);
    void Fill(const QList<HelpSection> &sections);
    QTreeWidget *Tree() const { return tvwHelptree; }
    // The topic of an item ("" for none).
    static QString Topic(const QTreeWidgetItem *item);
    // Called with the topic of a clicked item.
    std::function<void(const QString &)> TopicChosen;

private:
    QTreeWidget *tvwHelptree;
};

// Sheet 3: the reference lookup. The toolbar `tbHelp` with the button that looks up the word at
// the caret, and `wbHelp` that shows the entry found.
class ReferenceSheet : public QWidget
{
    Q_OBJECT
public:
    explicit ReferenceSheet(QWidget *parent = nullptr);
    QTextBrowser *Browser() const { return wbHelp; }
    QAction *LookUpAction() const { return m_lookUp; }
    void ShowPage(const QString &path);

private:
    QToolBar *tbHelp;
    QAction *m_lookUp;
    QTextBrowser *wbHelp;
};

// Sheet 4: the web services. A service is chosen in `cmbService`, the term typed into
// `txtWebServices`, and `cmdWebServices` (on only while a service is chosen) opens the address.
class WebServicesSheet : public QWidget
{
    Q_OBJECT
public:
    explicit WebServicesSheet(QWidget *parent = nullptr);
    void Fill(const QList<StartPageData::WebService> &services);
    // The address of the chosen service with the term filled in; "" with no service chosen.
    QString Address() const;
    void Go();
    QComboBox *Services() const { return cmbService; }
    QLineEdit *Term() const { return txtWebServices; }
    QPushButton *GoButton() const { return cmdWebServices; }
    // The empty area below the controls where the sheet's browser control shows the pages.
    QWidget *BrowserArea() const { return wbWebServices; }
    // Called with the address to open.
    std::function<void(const QString &)> OpenAddress;

private:
    void updateButton();
    QComboBox *cmbService;
    QLineEdit *txtWebServices;
    QPushButton *cmdWebServices;
    QWidget *wbWebServices;
    QStringList m_addresses;
};
