// Precompiled header of the test and benchmark programs: the program's own
// heavy headers plus the test frameworks nearly every test file includes.
#pragma once
#ifdef __cplusplus
#include "pch.h"
#include <QTest>
#include <gtest/gtest.h>
#endif
