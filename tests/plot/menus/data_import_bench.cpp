// Import cost against table length: files of two columns and 10^4, 10^5
// and 10^6 rows. The columns grow by 500 rows at a time over storage that
// grows geometrically, so the cost should grow linearly with the rows.

#include "plot/data_import.h"
#include "plot/data_set.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

QString TableFile(int rows)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table_%1.txt").arg(rows));
    if (!QFile::exists(path)) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QTextStream out(&file);
        for (int i = 0; i < rows; ++i) {
            out << i * 0.5 << ' ' << 1.0e3 / (1.0 + i) << '\n';
        }
    }
    return path;
}

void BM_ImportTwoColumnTable(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const QString path = TableFile(rows);
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QTextStream stream(&file);
        const QList<DataSet*> sets = ImportTextTables(stream, QStringLiteral("."), QStringLiteral("table.txt"), nullptr);
        benchmark::DoNotOptimize(sets.size());
        qDeleteAll(sets);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK(BM_ImportTwoColumnTable)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
