#pragma once
// Test entry point: the same application set-up as the program, on the
// offscreen platform unless a display run asks for a real one.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include <QApplication>
#include <QTest>

#define ARDENVUE_TEST_MAIN(TestClass)                         \
    int main(int argc, char **argv)                           \
    {                                                         \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))   \
            qputenv("QT_QPA_PLATFORM", "offscreen");          \
        QApplication app(argc, argv);                         \
        ui::setUpApplication(app);                            \
        TestClass test;                                       \
        return QTest::qExec(&test, argc, argv);               \
    }
