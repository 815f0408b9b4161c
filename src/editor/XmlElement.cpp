/*
 * Wraps a pugixml document behind copyable handles: each XmlElement holds a shared pointer to the
 * whole document plus a raw pointer to one node in it. Copies and every child handle taken from a
 * handle share that document, keep it alive and see each other's edits. Loading refuses files over
 * kMaxFileSize, turns the bytes into UTF-8 with ToUtf8Text and parses them as UTF-8; any failure
 * puts a fresh document with one unnamed element in place. Navigation skips non-element nodes, and
 * a null node pointer stands for a missing child. Saving prints the whole document under a fixed
 * UTF-8 declaration and writes it atomically.
 */
#include "XmlElement.h"

#include "Cp1252.h"
#include "FileHelpers.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "TextCodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QTimer>
#include <pugixml.hpp>

namespace {
// A null pointer gives pugixml's empty node, whose reads return empty strings and no children,
// which is why the read methods below do not check m_node first.
pugi::xml_node nodeOf(void *p) { return pugi::xml_node(static_cast<pugi::xml_node_struct *>(p)); }
void *ptrOf(pugi::xml_node n) { return n.internal_object(); }
std::string utf8(const QString &s) { return s.toStdString(); }
QString qs(const char *s) { return QString::fromUtf8(s); }

// Collects pugixml's output chunks into one buffer for ToBytes.
struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void *data, size_t size) override { out.append(static_cast<const char *>(data), qsizetype(size)); }
};

// Says once per file, after the events queued so far (the main window shows first), that a data
// file was left unread for its size.
void reportTooLarge(const QString &path, qint64 size)
{
    // The set lives for the whole run, so a path is reported at most once however often it is
    // loaded.
    static QMutex lock;
    static QSet<QString> told;
    const QMutexLocker locked(&lock); // readers may run off the window thread
    // With no application object there is no event loop to post to, and the path is not recorded,
    // so a later call can still report it.
    if (!QCoreApplication::instance() || told.contains(path))
        return;
    told.insert(path);
    // A zero-delay single shot queues the message behind the events already pending, rather than
    // showing it from inside the load.
    QTimer::singleShot(0, QCoreApplication::instance(), [path, size] {
        Prompts::instance().message(nullptr, ResStringFormat(970, path, QLocale().formattedDataSize(size, 1)),
                                    MsgStyle::OkOnly | MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
    });
}

// The root element has no name. The root pointer goes out through `root` so callers replace m_doc
// and m_node together.
std::shared_ptr<pugi::xml_document> emptyDocument(void **root)
{
    auto doc = std::make_shared<pugi::xml_document>();
    *root = ptrOf(doc->append_child(pugi::node_element));
    return doc;
}
}

XmlElement::XmlElement() { m_doc = emptyDocument(&m_node); }
XmlElement::~XmlElement() = default;
XmlElement::XmlElement(const XmlElement &) = default;
XmlElement &XmlElement::operator=(const XmlElement &) = default;

bool XmlElement::LoadFile(const QString &path, QString *tooLarge)
{
    QFile f;
    if (!OpenRegularFile(f, path)) {
        m_doc = emptyDocument(&m_node);
        return false;
    }
    // The size is checked before anything is read. The user hears of it once; the caller gets the
    // reason on every call.
    if (f.size() > kMaxFileSize) {
        reportTooLarge(path, f.size());
        if (tooLarge)
            *tooLarge = ResStringFormat(971, QLocale().formattedDataSize(f.size(), 1),
                                        QLocale().formattedDataSize(kMaxFileSize, 0));
        m_doc = emptyDocument(&m_node);
        return false;
    }
    // Read as large as the file is: a read of the limit would reserve the limit first.
    return LoadXml(f.read(f.size()));
}

bool XmlElement::LoadXml(const QByteArray &raw)
{
    // Older files carry declarations that do not match their bytes; decide from the bytes alone.
    QByteArray bytes = ToUtf8Text(raw);
    auto doc = std::make_shared<pugi::xml_document>();
    // The bytes are already UTF-8, so the encoding is forced and the declaration's own encoding is
    // ignored. parse_declaration keeps the declaration as a node, which ToBytes then skips.
    const auto res = doc->load_buffer(bytes.constData(), size_t(bytes.size()),
                                      pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    pugi::xml_node root = doc->document_element();
    // A buffer that parses but holds no element (only a comment, say) fails too.
    if (!res || !root) {
        m_doc = emptyDocument(&m_node);
        return false;
    }
    // Other handles to the old document keep it alive; this one now points into the new document.
    m_doc = doc;
    m_node = ptrOf(root);
    return true;
}

bool XmlElement::isNull() const { return m_node == nullptr; }

QString XmlElement::Tag() const { return qs(nodeOf(m_node).name()); }

void XmlElement::SetTag(const QString &tag)
{
    if (m_node) nodeOf(m_node).set_name(utf8(tag).c_str());
}

// Only direct text and CDATA children count, in order; `<a>x<b>y</b>z</a>` gives "xz".
QString XmlElement::Content() const
{
    std::string text;
    for (pugi::xml_node c = nodeOf(m_node).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            text += c.value();
    return QString::fromStdString(text);
}

// Every direct text and CDATA child is removed, then the new text goes first, ahead of any child
// elements. Empty text leaves the element with no text at all.
void XmlElement::SetContent(const QString &text)
{
    if (!m_node) return;
    pugi::xml_node n = nodeOf(m_node);
    for (pugi::xml_node c = n.first_child(); c;) {
        // The next sibling is taken before the removal, since a removed node cannot be followed.
        pugi::xml_node next = c.next_sibling();
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            n.remove_child(c);
        c = next;
    }
    if (!text.isEmpty())
        n.prepend_child(pugi::node_pcdata).set_value(utf8(text).c_str());
}

int XmlElement::ChildCount() const
{
    int n = 0;
    for (pugi::xml_node c = nodeOf(m_node).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) ++n;
    return n;
}

// Only element children are counted. A negative or too large `i` gives a null handle.
XmlElement XmlElement::ChildAt(int i) const
{
    int k = 0;
    for (pugi::xml_node c = nodeOf(m_node).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && k++ == i)
            return XmlElement(m_doc, ptrOf(c));
    return XmlElement(m_doc, nullptr);
}

namespace {
// Moves to the first element at or after `c`, skipping text, comments and the like. It gives a
// null node when there is none.
pugi::xml_node elementFrom(pugi::xml_node c)
{
    while (c && c.type() != pugi::node_element)
        c = c.next_sibling();
    return c;
}
}

XmlElement XmlElement::FirstChild() const
{
    return XmlElement(m_doc, m_node ? ptrOf(elementFrom(nodeOf(m_node).first_child())) : nullptr);
}

XmlElement XmlElement::NextSibling() const
{
    return XmlElement(m_doc, m_node ? ptrOf(elementFrom(nodeOf(m_node).next_sibling())) : nullptr);
}

XmlElement XmlElement::FindChild(const QString &tag) const
{
    // Finds the first direct child element whose name matches exactly.
    return XmlElement(m_doc, m_node ? ptrOf(nodeOf(m_node).child(utf8(tag).c_str())) : nullptr);
}

QString XmlElement::ChildContent(const QString &tag) const { return FindChild(tag).Content(); }

QString XmlElement::AttributeValue(const QString &name) const
{
    return qs(nodeOf(m_node).attribute(utf8(name).c_str()).value());
}

bool XmlElement::HasAttribute(const QString &name) const
{
    return bool(nodeOf(m_node).attribute(utf8(name).c_str()));
}

XmlElement XmlElement::AppendChild(const QString &tag, const QString &content)
{
    // On a null handle nothing is added and the result is null.
    if (!m_node) return XmlElement(m_doc, nullptr);
    pugi::xml_node c = nodeOf(m_node).append_child(utf8(tag).c_str());
    if (!content.isEmpty())
        c.append_child(pugi::node_pcdata).set_value(utf8(content).c_str());
    return XmlElement(m_doc, ptrOf(c));
}

void XmlElement::AppendAttribute(const QString &name, const QString &value)
{
    // An existing attribute keeps its value.
    if (!m_node || HasAttribute(name)) return;
    nodeOf(m_node).append_attribute(utf8(name).c_str()).set_value(utf8(value).c_str());
}

void XmlElement::SetAttribute(const QString &name, const QString &value)
{
    if (!m_node) return;
    pugi::xml_node n = nodeOf(m_node);
    const std::string key = utf8(name);
    pugi::xml_attribute a = n.attribute(key.c_str());
    // Overwrites the first attribute of that name, or appends one.
    if (!a) a = n.append_attribute(key.c_str());
    a.set_value(utf8(value).c_str());
}

void XmlElement::Detach()
{
    if (!m_node) return;
    pugi::xml_node n = nodeOf(m_node);
    pugi::xml_node parent = n.parent();
    // A detached element's parent is its own document node, so a second Detach does nothing.
    if (!parent || parent.type() == pugi::node_document) return; // the root stays
    // Keep the subtree alive as its own document, so this handle stays usable.
    auto doc = std::make_shared<pugi::xml_document>();
    // The copy is made before the removal, because removing the node frees the original subtree.
    pugi::xml_node copy = doc->append_copy(n);
    parent.remove_child(n);
    m_doc = doc;
    m_node = ptrOf(copy);
}

QByteArray XmlElement::ToBytes() const
{
    // Always UTF-8 with our own declaration: an old declaration may name another encoding.
    ByteWriter w;
    // The loop below prints comments, processing instructions and the root in order but skips any
    // declaration, so the output holds exactly one. Output is indented two spaces.
    w.out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    // Prints from m_doc, so a child handle writes the whole document, not just its own subtree.
    for (pugi::xml_node c = m_doc->first_child(); c; c = c.next_sibling())
        if (c.type() != pugi::node_declaration)
            c.print(w, "  ", pugi::format_default, pugi::encoding_utf8);
    return w.out;
}

bool XmlElement::SaveFile(const QString &path) const { return WriteFileAtomic(path, ToBytes()); }
