#pragma once

#include <QString>
#include <QtGlobal>

// A golden file's path. Its folder comes from the test's environment (ctest sets
// it) so the test program holds no path of one checkout.
inline QString goldenPath(const QString &name)
{
    const QString dir = qEnvironmentVariable("BREVANE_GOLDEN_DIR");
    // Failing the comparison, not aborting, lets the test's servers be stopped.
    if (dir.isEmpty())
        qWarning("BREVANE_GOLDEN_DIR is not set: run this test through ctest");
    return dir + u'/' + name;
}
