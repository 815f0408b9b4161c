#pragma once
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The completion list handed to the completion events: the handler fills it and picks an entry.
class CodeList
{
public:
    void AddItem(const QString &text, int image = -1)
    {
        m_items << text;
        m_images << image;
    }
    int ItemCount() const { return int(m_items.size()); }
    QString ItemText(int index) const { return m_items.value(index); }
    int ItemImage(int index) const { return m_images.value(index, -1); }
    int SelectedIndex = -1;
    // Pictures the entries refer to by index (given by the handler, optional).
    QList<QImage> Images;
    const QStringList &items() const { return m_items; }

private:
    QStringList m_items;
    QList<int> m_images;
};
