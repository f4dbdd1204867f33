// Where the installer program is found: machine-wide settings first, then the user's.
#include <gtest/gtest.h>

#include <QSettings>

#include "AppManager.h"

using quorvix::ceappmgr::FindAppManager;

namespace {

// Store writes to the native settings of one scope under organization "Zelvoran" and application
// "Quorvix". An invalid QVariant removes the key instead, so a case can leave that scope
// unconfigured.
void Store(QSettings::Scope scope, const QVariant& value)
{
    QSettings settings(QSettings::NativeFormat, scope, "Zelvoran", "Quorvix");
    if (value.isValid())
        settings.setValue("AppManager", value);
    else
        settings.remove("AppManager");
    // The flush puts the value in the native store before FindAppManager reads it.
    settings.sync();
}

TEST(AppManagerTest, PrefersTheMachineSettingOverTheUsers)
{
    struct Case {
        const char* what;
        QVariant machine;
        QVariant user;
        std::optional<std::string> found;
    };
    // A 259-character path is still accepted, while the "path too long" case adds one character
    // and must give std::nullopt.
    const std::string longest(259, 'a');
    // Each case sets both scopes and then expects one result. With "empty machine value", an empty
    // machine-wide string does not win, and the lookup falls through to the user's setting.
    const Case cases[] = {
        {"nothing configured", {}, {}, std::nullopt},
        {"machine only", "/opt/handheld/appmgr", {}, "/opt/handheld/appmgr"},
        {"user only", {}, "/home/u/appmgr", "/home/u/appmgr"},
        {"both", "/opt/handheld/appmgr", "/home/u/appmgr", "/opt/handheld/appmgr"},
        {"empty machine value", "", "/home/u/appmgr", "/home/u/appmgr"},
        {"longest path that fits", QString::fromStdString(longest), {}, longest},
        {"path too long", QString::fromStdString(longest + "b"), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        Store(QSettings::SystemScope, c.machine);
        Store(QSettings::UserScope, c.user);
        EXPECT_EQ(FindAppManager(), c.found) << c.what;
    }
    // The keys are removed from both scopes afterwards, so the last case's overlong machine path
    // does not stay behind for later runs.
    Store(QSettings::SystemScope, {});
    Store(QSettings::UserScope, {});
}

}  // namespace
