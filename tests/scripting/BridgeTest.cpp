// The Qt bridge: QObjects seen by scripts through their properties and invokable methods.
#include "Engine.h"

#include <QObject>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Declaring Caption as the default member lets a script use the object itself where a value is
// needed, as the test of "[Button 1]" shows.
class Button : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Caption")
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(int Left MEMBER left)
    Q_PROPERTY(QString Tag MEMBER tag)
public:
    QString caption, tag;
    int left = 0;
};

// A control array as a collection: Count and a default Item(index).
class ButtonArray : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultMember", "Item")
    Q_PROPERTY(int Count READ count)
public:
    // Each Button is held through a unique_ptr. Its address therefore stays fixed when the vector
    // grows, and the pointers that Item hands to scripts stay valid while the array lives.
    std::vector<std::unique_ptr<Button>> items;
    int count() const { return int(items.size()); }
    Q_INVOKABLE QObject *Item(int i) const
    {
        // An out-of-range index reports script error 9 through the engine. It returns nullptr, so
        // the bridge receives no object; BridgeErrors expects 9 for index 10.
        if (i < 0 || i >= count()) {
            vbs::Engine::raiseError(9);
            return nullptr;
        }
        return items[size_t(i)].get();
    }
};

// Test host seen by scripts. Caption can be read and written. WindowCount has no WRITE, so
// assigning to it gives error 438. ButtonList and Buttons(i) reach the same ButtonArray.
class Host : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int WindowCount READ windowCount)
    Q_PROPERTY(QObject *ButtonList READ buttonList)
public:
    QString m_caption = "Skriptfenster";
    ButtonArray array;
    // Records each SetText call, so the tests can check that a statement without parentheses ran
    // exactly once.
    std::vector<QString> calls;
    QString caption() const { return m_caption; }
    void setCaption(const QString &c) { m_caption = c; }
    int windowCount() const { return 3; }
    QObject *buttonList() { return &array; }

    Q_INVOKABLE int Add(int a, int b) { return a + b; }
    // The default "-" is used when a script passes one argument: Host.Join("x") gives "x|-".
    Q_INVOKABLE QString Join(const QString &a, const QString &b = "-") { return a + "|" + b; }
    Q_INVOKABLE void SetText(const QString &t) { calls.push_back("SetText " + t); }
    Q_INVOKABLE QVariant Echo(const QVariant &v) { return v; }
    Q_INVOKABLE QObject *Buttons(int i) { return array.Item(i); }
    Q_INVOKABLE QStringList Names() { return {"a", "b"}; }
    // Raises error 5 with a custom description. BridgeErrors reads both the number and the text
    // back from engine.error().
    Q_INVOKABLE void Fail() { vbs::Engine::raiseError(5, "no active document"); }
    Q_INVOKABLE double Half(double d) { return d / 2; }
};

class BridgeTest : public ::testing::Test
{
protected:
    // Fills four buttons with captions "Button 0" to "Button 3", then registers the host under the
    // name "Host". The false flag means scripts must qualify its members with the name.
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i) {
            host.array.items.push_back(std::make_unique<Button>());
            host.array.items.back()->caption = QString("Button %1").arg(i);
        }
        engine.addObject("Host", &host, false);
    }
    QString eval(const QString &expr)
    {
        QString out;
        // A failed evaluation still returns the empty string, but the test is marked failed and
        // the engine's error description is printed.
        EXPECT_TRUE(engine.evalToString(expr, &out)) << expr.toStdString() << ": " << engine.error().description.toStdString();
        return out;
    }
    // Returns the number from engine.error() after addCode. This relies on the engine keeping the
    // error of the most recent addCode.
    int errorOf(const QString &code)
    {
        engine.addCode(code);
        return engine.error().number;
    }
    Host host;
    vbs::Engine engine;
};

TEST_F(BridgeTest, PropertiesAndMethodsAreCaseInsensitive)
{
    EXPECT_EQ(eval("Host.caption"), "Skriptfenster");
    EXPECT_EQ(eval("HOST.WINDOWCOUNT + 1"), "4");
    EXPECT_EQ(eval("Host.add(2, 3)"), "5");
    EXPECT_EQ(eval("Host.Half(5)"), "2.5");
    // The colon separates two statements on one line; SetText is called in statement form, without
    // parentheses.
    ASSERT_TRUE(engine.addCode("Host.Caption = \"New\" : Host.SetText \"abc\""));
    EXPECT_EQ(host.m_caption, "New");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "SetText abc");
}

TEST_F(BridgeTest, ValuesConvertBothWays)
{
    EXPECT_EQ(eval("TypeName(Host.Add(1, 1))"), "Long");
    EXPECT_EQ(eval("TypeName(Host.Echo(\"s\")) & TypeName(Host.Echo(1.5)) & TypeName(Host.Echo(True))"), "StringDoubleBoolean");
    EXPECT_EQ(eval("Join(Host.Names(), \",\")"), "a,b");
    EXPECT_EQ(eval("Host.Join(\"x\")"), "x|-");
    // "2" and 3.4 are converted to the int parameters. 2 + 3 gives 5.
    EXPECT_EQ(eval("Host.Add(\"2\", 3.4)"), "5");
    QVariant v;
    ASSERT_TRUE(engine.eval("Array(1, \"two\")", &v));
    EXPECT_EQ(v.toList().size(), 2);
    EXPECT_EQ(v.toList()[1].toString(), "two");
}

TEST_F(BridgeTest, IndexedMembersAndDefaultMembers)
{
    EXPECT_EQ(eval("Host.Buttons(3).Caption"), "Button 3");
    EXPECT_EQ(eval("Host.ButtonList(2).Caption"), "Button 2");
    EXPECT_EQ(eval("Host.ButtonList.Count"), "4");
    // the default member of a button is its caption
    EXPECT_EQ(eval("\"[\" & Host.Buttons(1) & \"]\""), "[Button 1]");
    // For Each walks ButtonList through its Count and default Item, building s from all four
    // captions after the change to button 1.
    ASSERT_TRUE(engine.addCode("Host.Buttons(1).Left = 300 : Host.Buttons(1).Caption = \"OK\"\n"
                               "Dim s : For Each b In Host.ButtonList : s = s & b.Caption & \";\" : Next"));
    EXPECT_EQ(host.array.items[1]->left, 300);
    EXPECT_EQ(host.array.items[1]->caption, "OK");
    EXPECT_EQ(eval("s"), "Button 0;OK;Button 2;Button 3;");
    // Is compares object identity. Both paths return the same Button pointer from items[2].
    EXPECT_EQ(eval("Host.Buttons(2) Is Host.ButtonList(2)"), "True"); // one object, however reached
    EXPECT_EQ(eval("Host.Buttons(2) Is Host.Buttons(1)"), "False");
}

TEST_F(BridgeTest, MembersUsableWithoutTheName)
{
    // With true, the host's members are found as bare names, such as Caption, SetText and Add
    // inside Main.
    engine.addObject("ScriptWindow", &host, true);
    ASSERT_TRUE(engine.addCode("Sub Main\n  Caption = \"From script\"\n  SetText Caption & \"!\"\n  x = Add(1, 2)\nEnd Sub"));
    ASSERT_TRUE(engine.run("Main")) << engine.error().description.toStdString();
    EXPECT_EQ(host.m_caption, "From script");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "SetText From script!");
    // objects added after the code are still found when the code runs
    vbs::Engine later;
    // The code refers to SetText before W is added, so name lookup must happen when Main runs.
    ASSERT_TRUE(later.addCode("Sub Main : SetText \"late\" : End Sub"));
    later.addObject("W", &host, true);
    ASSERT_TRUE(later.run("Main"));
    EXPECT_EQ(host.calls.back(), "SetText late");
}

TEST_F(BridgeTest, BridgeErrors)
{
    struct Case { const char *code; int number; };
    const Case cases[] = {
        {"x = Host.NoSuchMember", 438},
        {"Host.NoSuchMethod 1", 438},
        {"x = Host.Add(1)", 450},
        {"x = Host.Add(1, 2, 3)", 450},
        {"Host.WindowCount = 4", 438},
        {"x = Host.Buttons(10).Caption", 9},
        {"Host.Fail", 5},
        {"x = Host.Add(\"abc\", 1)", 13},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(errorOf(c.code), c.number) << c.code;
        // Every case is a single line, so the reported line is always 1.
        EXPECT_EQ(engine.error().line, 1) << c.code;
    }
    engine.addCode("Host.Fail");
    EXPECT_EQ(engine.error().description, "no active document");
    // an error from the host can be handled by the script
    ASSERT_TRUE(engine.addCode("On Error Resume Next\nHost.Fail\nDim n : n = Err.Number"));
    EXPECT_EQ(eval("n"), "5");
}

TEST_F(BridgeTest, DeletedObjectIsAnError)
{
    auto *temp = new Button;
    engine.addObject("Temp", temp, false);
    EXPECT_EQ(eval("Temp.Caption"), "");
    delete temp;
    // Once the object is deleted, using its script name gives error 424.
    EXPECT_EQ(errorOf("x = Temp.Caption"), 424);
    // a new object, perhaps at the same address, is a different object to scripts
    auto other = std::make_unique<Button>();
    other->caption = "other";
    engine.addObject("Other", other.get(), false);
    EXPECT_EQ(eval("Other.Caption"), "other");
    // Temp still fails after a new object is added, even if the new object reuses the deleted
    // one's address.
    EXPECT_EQ(errorOf("x = Temp.Caption"), 424);
}

} // namespace

#include "BridgeTest.moc"
