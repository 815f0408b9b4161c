#pragma once
#include <QString>
#include <memory>

namespace pugi { class xml_document; }

// One element of an XML document, and the handle to the whole document: a fresh element is an
// empty document whose root is the element itself. Never throws and reports no errors: a missing
// file or a parse error leaves an empty root; a missing child is a null element whose reads give
// empty values.
class XmlElement
{
public:
    XmlElement();
    ~XmlElement();
    XmlElement(const XmlElement &);
    XmlElement &operator=(const XmlElement &);

    // Largest file LoadFile parses: the program's data files are a few kilobytes, and a huge one
    // would keep the window from appearing.
    static constexpr qint64 kMaxFileSize = qint64(32) << 20;

    // Parses the file; this element becomes its root. Bytes are read as UTF-8 (a BOM dropped),
    // UTF-16 with a BOM, or Windows-1252 when they are not valid UTF-8, whatever the declaration
    // says. Returns false (and leaves an empty root) when the file is missing or not XML; a file
    // over kMaxFileSize is not read, the user is told once which file that was, and `tooLarge`
    // says why for a message of the caller's own.
    bool LoadFile(const QString &path, QString *tooLarge = nullptr);
    // The same from bytes in memory.
    bool LoadXml(const QByteArray &bytes);

    // A null element stands for a child that was not found.
    bool isNull() const;

    QString Tag() const;
    void SetTag(const QString &tag);
    // The element's own text (its text and CDATA children joined).
    QString Content() const;
    void SetContent(const QString &text);
    int ChildCount() const;
    // Walks from the first child each time: use Children() to visit them all.
    XmlElement ChildAt(int i) const;
    // The first child element and the next sibling element; null past the last.
    XmlElement FirstChild() const;
    XmlElement NextSibling() const;
    class ChildIterator;
    struct ChildRange;
    // The child elements in order, each visited once: `for (const XmlElement &c : e.Children())`.
    ChildRange Children() const;
    XmlElement FindChild(const QString &tag) const;
    QString ChildContent(const QString &tag) const;
    QString AttributeValue(const QString &name) const;
    bool HasAttribute(const QString &name) const;
    XmlElement AppendChild(const QString &tag, const QString &content = QString());
    // Adds the attribute only when the element does not have it yet.
    void AppendAttribute(const QString &name, const QString &value);
    void SetAttribute(const QString &name, const QString &value);
    void Detach();
    // Writes the whole document (UTF-8, indented) atomically; false when the write failed.
    bool SaveFile(const QString &path) const;
    QByteArray ToBytes() const;

private:
    XmlElement(std::shared_ptr<pugi::xml_document> doc, void *node) : m_doc(std::move(doc)), m_node(node) {}
    std::shared_ptr<pugi::xml_document> m_doc;
    void *m_node = nullptr; // pugi::xml_node_struct*
};

class XmlElement::ChildIterator
{
public:
    explicit ChildIterator(XmlElement e) : m_e(std::move(e)) {}
    const XmlElement &operator*() const { return m_e; }
    const XmlElement *operator->() const { return &m_e; }
    ChildIterator &operator++()
    {
        m_e = m_e.NextSibling();
        return *this;
    }
    bool operator==(const ChildIterator &o) const { return m_e.m_node == o.m_e.m_node; }
    bool operator!=(const ChildIterator &o) const { return !(*this == o); }

private:
    XmlElement m_e;
};

struct XmlElement::ChildRange {
    XmlElement first;
    ChildIterator begin() const { return ChildIterator(first); }
    ChildIterator end() const { return ChildIterator(XmlElement(first.m_doc, nullptr)); }
};

inline XmlElement::ChildRange XmlElement::Children() const { return ChildRange{FirstChild()}; }
