// The plug-ins' sources compiled into these tests start their programs
// through the host, as they do when the server loads them: a real host
// object's services are attached for the whole run.

#include "HostServicesEnvironment.h"

#include "PluginKit.h"

#include "core/AppObjConstructor.h"
#include "core/AppObject.h"
#include "foundation/InterfacePtr.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

namespace {

class HostServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        host_ = InterfacePtr<AppObject>(
            RIPAppObjConstructor::instance().create(table_, test_support::wide(data_.path())),
            false);
        plugin_kit::attach_host_services(host());
    }
    void TearDown() override {
        plugin_kit::detach_host_services();
        host_ = nullptr;
    }

    IHvUnknown* host() const { return static_cast<IHvRegister*>(host_.get()); }

private:
    test_support::TempFolder data_;
    RegistrationTable table_;
    InterfacePtr<AppObject> host_;
};

auto* const environment = static_cast<HostServicesEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new HostServicesEnvironment()));

} // namespace

IHvUnknown* test_host() {
    return environment->host();
}
