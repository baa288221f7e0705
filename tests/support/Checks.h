#pragma once

#include <QTest>

// QVERIFY for a helper that returns bool: records the failure as QVERIFY does
// and makes the helper return false, so its caller stops with QVERIFY(helper(...)).
#define VERIFY_OR_RETURN_FALSE(statement)                                                                              \
    do {                                                                                                               \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__))                         \
            return false;                                                                                              \
    } while (false)
