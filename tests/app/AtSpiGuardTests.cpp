#include <string>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>

#include <gtest/gtest.h>

#include "AtSpiGuard.h"
#include "PrivateSessionBus.h"

// What reaches Qt's AT-SPI bridge once it is guarded: a program on the accessibility bus
// (here a bus of the test's own) calls the objects of a stand-in bridge that declares a
// table and a cell as the real one does; only calls that match a declaration get through,
// whatever the guard kept of the declarations it met before.

namespace {

const QString Accessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString Table = QStringLiteral("org.a11y.atspi.Table");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString Root = QStringLiteral("/org/a11y/atspi/accessible");
const QString TablePath = Root + QStringLiteral("/table");
const QString CellPath = Root + QStringLiteral("/cell");

// What a stand-in object declares: every object is accessible, a table is also a table.
QString Declaration(bool table)
{
    QString xml = QStringLiteral(R"xml(
  <interface name="org.a11y.atspi.Accessible">
    <property access="read" type="s" name="Name"/>
    <method name="GetChildAtIndex"><arg direction="in" type="i" name="index"/><arg direction="out" type="(so)"/></method>
    <method name="GetState"><arg direction="out" type="au"/></method>
    <signal name="Anything"><arg type="s"/></signal>
  </interface>)xml");
    if (table)
        xml += QStringLiteral(R"xml(
  <interface name="org.a11y.atspi.Table">
    <property access="read" type="i" name="NRows"/>
    <property access="readwrite" type="i" name="Chosen"/>
    <method name="IsRowSelected"><arg direction="in" type="i" name="row"/><arg direction="out" type="b"/></method>
    <method name="GetAccessibleAt"><arg direction="in" type="i"/><arg direction="in" type="i"/><arg direction="out" type="(so)"/></method>
  </interface>)xml");
    return xml;
}

class StandInBridge final : public QDBusVirtualObject {
public:
    QString introspect(const QString& path) const override
    {
        return Objects.contains(path) ? Declaration(Tables.contains(path)) : QString();
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QStringLiteral("Introspect"))
            return false;  // left to D-Bus, which asks introspect(), as Qt's bridge does
        Reached << message.member();
        connection.send(message.createReply(QStringLiteral("answered")));
        return true;
    }
    QStringList Reached;
    QStringList Objects{TablePath, CellPath};
    QStringList Tables{TablePath};
};

struct CallCase {
    const char* Name;
    QString Path;
    QString Interface;
    QString Member;
    QVariantList Arguments;
    QString Error;  // empty: the call reaches the bridge
};

void PrintTo(const CallCase& call, std::ostream* out)
{
    *out << call.Name;
}

QVariant Variant(int value)
{
    return QVariant::fromValue(QDBusVariant(value));
}

const QString InvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString UnknownInterface = QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface");
const QString UnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString UnknownProperty = QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");
const QString ReadOnly = QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly");

const CallCase CallCases[] = {
    {"AMethodAsDeclared", TablePath, Accessible, QStringLiteral("GetChildAtIndex"), {0}, {}},
    {"AMethodWithoutArguments", TablePath, Accessible, QStringLiteral("GetState"), {}, {}},
    {"ATableMethodOfTheTable", TablePath, Table, QStringLiteral("IsRowSelected"), {0}, {}},
    {"TwoArguments", TablePath, Table, QStringLiteral("GetAccessibleAt"), {1, 1}, {}},
    {"InterfacesOfAnyObject", CellPath, Accessible, QStringLiteral("GetInterfaces"), {}, {}},
    {"APropertyAsDeclared", CellPath, Properties, QStringLiteral("Get"), {Accessible, QStringLiteral("Name")}, {}},
    {"ATablePropertyOfTheTable", TablePath, Properties, QStringLiteral("Get"), {Table, QStringLiteral("NRows")}, {}},
    {"AWritableProperty", TablePath, Properties, QStringLiteral("Set"), {Table, QStringLiteral("Chosen"), Variant(2)}, {}},
    // A cell is no table: the bridge would look for the table it is not.
    {"ATableMethodOfACell", CellPath, Table, QStringLiteral("IsRowSelected"), {0}, UnknownInterface},
    {"ATablePropertyOfACell", CellPath, Properties, QStringLiteral("Get"), {Table, QStringLiteral("NRows")}, UnknownInterface},
    // Short of an argument, the bridge would read past the ones it got.
    {"AMethodShortOfItsArgument", TablePath, Accessible, QStringLiteral("GetChildAtIndex"), {}, InvalidArgs},
    {"APropertyGetWithoutArguments", CellPath, Properties, QStringLiteral("Get"), {}, InvalidArgs},
    {"APropertyGetWithOneArgument", CellPath, Properties, QStringLiteral("Get"), {Accessible}, InvalidArgs},
    {"APropertySetShortOfItsValue", TablePath, Properties, QStringLiteral("Set"), {Table, QStringLiteral("Chosen")}, InvalidArgs},
    {"AllPropertiesAtOnce", CellPath, Properties, QStringLiteral("GetAll"), {Accessible}, UnknownMethod},
    {"AnArgumentOfAnotherType", TablePath, Accessible, QStringLiteral("GetChildAtIndex"), {QStringLiteral("0")}, InvalidArgs},
    {"AnArgumentTooMany", TablePath, Accessible, QStringLiteral("GetChildAtIndex"), {0, 1}, InvalidArgs},
    {"InterfacesWithAnArgument", CellPath, Accessible, QStringLiteral("GetInterfaces"), {1}, InvalidArgs},
    {"AnUndeclaredMethod", CellPath, Accessible, QStringLiteral("Explode"), {}, UnknownMethod},
    {"ASignalCalledAsAMethod", CellPath, Accessible, QStringLiteral("Anything"), {QStringLiteral("x")}, UnknownMethod},
    {"AnUndeclaredProperty", CellPath, Properties, QStringLiteral("Get"), {Accessible, QStringLiteral("Secret")}, UnknownProperty},
    {"AReadOnlyPropertySet", CellPath, Properties, QStringLiteral("Set"), {Accessible, QStringLiteral("Name"), QVariant::fromValue(QDBusVariant(QStringLiteral("x")))}, ReadOnly},
    {"AnObjectThatIsNot", Root + QStringLiteral("/gone"), Accessible, QStringLiteral("GetState"), {}, UnknownInterface},
};

class GuardedBridge : public ::testing::Test {
protected:
    void SetUp() override
    {
        Program = Bus.ConnectAs(QStringLiteral("a11y"));  // Qt's name for its accessibility connection
        ASSERT_TRUE(Program.registerVirtualObject(Root, &Bridge, QDBusConnection::SubPath));
        ASSERT_TRUE(vov::GuardAccessibilityBridge());
        ASSERT_TRUE(vov::GuardAccessibilityBridge()) << "guarding twice is guarding once";
        Reader = Bus.Connect(2);
    }
    void TearDown() override { Program.unregisterObject(Root); }

    QDBusMessage Call(const QString& path, const QString& interface, const QString& member, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(Program.baseService(), path, interface, member);
        message.setArguments(arguments);
        return Reader.call(message, QDBus::BlockWithGui, 5000);
    }

    // "answered" when the call reached the bridge, the D-Bus error's name when it did not.
    std::string Outcome(const QString& path, const QString& interface, const QString& member, const QVariantList& arguments)
    {
        Bridge.Reached.clear();
        const QDBusMessage answer = Call(path, interface, member, arguments);
        if (answer.type() != QDBusMessage::ReplyMessage)
            return answer.errorName().toStdString();
        return Bridge.Reached == QStringList{member} ? "answered" : "answered without reaching the bridge";
    }

    PrivateSessionBus Bus;
    StandInBridge Bridge;
    QDBusConnection Program{QString()};
    QDBusConnection Reader{QString()};
};

class AtSpiGuardTest : public GuardedBridge, public ::testing::WithParamInterface<CallCase> {};

TEST_P(AtSpiGuardTest, OnlyCallsThatMatchTheirDeclarationReachTheBridge)
{
    const CallCase& call = GetParam();
    const QDBusMessage answer = Call(call.Path, call.Interface, call.Member, call.Arguments);
    if (call.Error.isEmpty()) {
        EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
        EXPECT_EQ(Bridge.Reached, QStringList{call.Member});
    } else {
        EXPECT_EQ(answer.errorName(), call.Error) << answer.errorMessage().toStdString();
        EXPECT_TRUE(Bridge.Reached.isEmpty()) << Bridge.Reached.join(u' ').toStdString();
    }
    // The guard answers what the bridge declares, for the introspection that D-Bus serves.
    const QDBusMessage introspection =
        Call(TablePath, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"), {});
    EXPECT_TRUE(introspection.arguments().value(0).toString().contains(Table));
}

INSTANTIATE_TEST_SUITE_P(Calls, AtSpiGuardTest, ::testing::ValuesIn(CallCases),
                         [](const auto& tested) { return std::string(tested.param.Name); });

const std::string Answered = "answered";
const std::string NoSuchInterface = UnknownInterface.toStdString();
const QString IsRowSelected = QStringLiteral("IsRowSelected");
const QString Get = QStringLiteral("Get");

// The guard reads each kind of object's declaration once and keeps it: what it kept must not
// stand for another kind, asked in turn.
TEST_F(GuardedBridge, ATableAndACellAskedInTurnEachAnswerForItself)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(Outcome(TablePath, Table, IsRowSelected, {0}), Answered);
        EXPECT_EQ(Outcome(CellPath, Table, IsRowSelected, {0}), NoSuchInterface);
        EXPECT_EQ(Outcome(TablePath, Properties, Get, {Table, QStringLiteral("NRows")}), Answered);
        EXPECT_EQ(Outcome(CellPath, Properties, Get, {Table, QStringLiteral("NRows")}), NoSuchInterface);
        EXPECT_EQ(Outcome(CellPath, Accessible, QStringLiteral("GetChildAtIndex"), {0}), Answered);
    }
}

// An object's interfaces may change, and a path may come to name an object of another
// kind: each call is checked against what the object at its path declares then.
TEST_F(GuardedBridge, AnObjectWhoseInterfacesChangeIsCheckedAgainstTheNewOnes)
{
    EXPECT_EQ(Outcome(CellPath, Table, IsRowSelected, {0}), NoSuchInterface);
    Bridge.Tables << CellPath;
    EXPECT_EQ(Outcome(CellPath, Table, IsRowSelected, {0}), Answered);
    Bridge.Tables.removeAll(CellPath);
    EXPECT_EQ(Outcome(CellPath, Table, IsRowSelected, {0}), NoSuchInterface);
    Bridge.Objects.removeAll(CellPath);
    EXPECT_EQ(Outcome(CellPath, Accessible, QStringLiteral("GetState"), {}), NoSuchInterface);
}

TEST(AtSpiGuardBridgeTest, NoBridgeYetIsNothingToGuard)
{
    EXPECT_FALSE(vov::GuardAccessibilityBridge());
}

}  // namespace
