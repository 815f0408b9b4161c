// Split views: a second editing control showing the first one's document. The text exists
// once; an edit in either view is in the other at once, and undo is shared.
#include "frmProgramming.h"

#include "EditControl.h"

#include <QLayout>
#include <QSplitter>

EditControl *frmProgramming::ActiveView() const
{
    return m_second && focusWidget() == m_second ? m_second : txtText;
}

void frmProgramming::Split(Qt::Orientation orientation)
{
    if (m_splitter) {
        m_splitter->setOrientation(orientation);
        return;
    }
    m_splitter = new QSplitter(orientation, this);
    m_splitter->setObjectName(QStringLiteral("splitViews"));
    m_splitter->setChildrenCollapsible(false);
    layout()->replaceWidget(txtText, m_splitter);
    m_splitter->addWidget(txtText);
    m_second = new EditControl(m_splitter);
    m_second->setObjectName(QStringLiteral("txtSecondView"));
    m_splitter->addWidget(m_second);
    m_second->ShowDocumentOf(*txtText);
    m_second->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, txtText->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    m_second->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
                            txtText->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    // The same context menu as the first view; a file loaded into the first view is shown too.
    connect(m_second, &EditControl::RightClick, txtText, &EditControl::RightClick);
    connect(txtText, &EditControl::FileFormatChanged, m_second, [this] { m_second->ShowDocumentOf(*txtText); });
    const int half = (orientation == Qt::Vertical ? m_splitter->height() : m_splitter->width()) / 2;
    m_splitter->setSizes({half, half});
    m_second->setFocus();
}

void frmProgramming::CloseSplit()
{
    if (!m_splitter)
        return;
    const bool focused = m_second->hasFocus();
    delete m_second;
    m_second = nullptr;
    layout()->replaceWidget(m_splitter, txtText);
    delete m_splitter;
    m_splitter = nullptr;
    txtText->show();
    if (focused)
        txtText->setFocus();
}
