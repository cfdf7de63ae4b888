#include "exchange/ResultWorkbook.h"

#include "analysis/Measuring.h"
#include "document/EntryDatabase.h"
#include "platform/runtime/ProgramFolder.h"
#include "platform/runtime/SharedState.h"
#include "platform/sheet/Workbook.h"

#include <QFileInfo>

#include <map>
#include <memory>

namespace exchange {

namespace {

// This run's workbooks, by the name the map asks for.
std::map<QString, std::unique_ptr<sheet::Workbook>>& workbooks()
{
    static std::map<QString, std::unique_ptr<sheet::Workbook>> books;
    return books;
}

const bool resultWorkbookRegistered = vb::registerSharedState([] {
    workbooks().clear();
    objWorkbook = nullptr;
    objWorksheet = nullptr;
    bSortData = false;
});

QString wantedPath()
{
    if (!doc::strMdbPath.isEmpty()) {
        const QFileInfo mdb(doc::strMdbPath);
        return mdb.absolutePath() + QLatin1Char('/') + mdb.completeBaseName() + QStringLiteral(".xlsx");
    }
    return vb::ProgramFolder() + QStringLiteral("/RESULT.xlsx");
}

// The wanted name, or the first free "name (n).xlsx" when a file is there.
QString freePath(const QString& wanted)
{
    if (!QFileInfo::exists(wanted))
        return wanted;
    const QFileInfo info(wanted);
    for (int n = 2;; ++n) {
        const QString candidate = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                                  QStringLiteral(" (%1).xlsx").arg(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

}  // namespace

void Open_EXCEL()
{
    (void)resultWorkbookRegistered;
    const QString wanted = wantedPath();
    auto& books = workbooks();
    auto it = books.find(wanted);
    if (it == books.end())
        it = books.emplace(wanted, std::make_unique<sheet::Workbook>(freePath(wanted))).first;
    objWorkbook = it->second.get();
}

void Add_Worksheet(const QString& name)
{
    Open_EXCEL();
    analysis::Set_MassFaktor();
    bSortData = true;
    objWorksheet = &objWorkbook->replaceSheet(name);
}

void Release_Workbook()
{
    objWorkbook = nullptr;
    objWorksheet = nullptr;
}

QString resultWorkbookFile()
{
    const auto it = workbooks().find(wantedPath());
    return it == workbooks().end() ? QString() : it->second->path();
}

}  // namespace exchange
