#pragma once
// A plug-in host object of the server's own factory over a fresh data folder,
// as the loader makes one for each plug-in file.

#include "core/AppObjConstructor.h"
#include "core/AppObject.h"
#include "foundation/InterfacePtr.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

class HostFixture : public ::testing::Test {
protected:
    HostFixture()
        : host(RIPAppObjConstructor::instance().create(table, test_support::wide(data.path())),
               false),
          files(host.query<IHvFileSystem>()) {}

    test_support::TempFolder data;
    RegistrationTable table;
    InterfacePtr<AppObject> host;
    InterfacePtr<IHvFileSystem> files;
};
