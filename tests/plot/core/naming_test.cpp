// The library's naming rules for data sets, columns and plots, as one table.

#include "plot/data_column.h"
#include "plot/data_set.h"
#include "tests/plot/core/plot_fixture.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using didevod::test::NewColumn;
using didevod::test::PlotFixture;
using didevod::test::Ramp;

class Naming : public PlotFixture {
public:
    // Sets made by a case live until the end of the test.
    DataSet* NewSet(const QString& fileName = QString())
    {
        sets_.push_back(std::make_unique<DataSet>(graph.get(), QString(), fileName));
        return sets_.back().get();
    }

    static QStringList ColumnNames(const DataSet* set)
    {
        QStringList names;
        for (const DataColumn* column : set->GetColumns()) {
            names.append(column->GetName());
        }
        return names;
    }

    QStringList AddedPlotNames(const QStringList& names)
    {
        QStringList result;
        for (const QString& name : names) {
            VPlotData* plot = NewForeignPlot(name);
            graph->AddPlot(plot);
            result.append(plot->GetName());
        }
        return result;
    }

private:
    std::vector<std::unique_ptr<DataSet>> sets_;
};

struct NamingCase {
    const char* situation;
    std::function<QStringList(Naming&)> names;
    QStringList expected;
};

TEST_F(Naming, FollowsTheLibraryRules)
{
    const std::vector<NamingCase> cases = {
        {"set without a file name, its id shown as <id>",
         [](Naming& f) {
             const DataSet* set = f.NewSet();
             return QStringList{set->GetName().replace(QString::number(set->GetId()), "<id>")};
         },
         {"Dataset_<id>"}},
        {"set from /runs/shot7.dat", [](Naming& f) { return QStringList{f.NewSet("/runs/shot7.dat")->GetName()}; },
         {"shot7"}},
        {"two sets from the same file",
         [](Naming& f) {
             return QStringList{f.NewSet("/runs/shot7.dat")->GetName(), f.NewSet("/runs/shot7.dat")->GetName()};
         },
         {"shot7", "shot7"}},
        {"A and A_1 registered, SetName(A, true)",
         [](Naming& f) {
             f.NewSet()->SetName("A", false);
             f.NewSet()->SetName("A_1", false);
             DataSet* set = f.NewSet();
             set->SetName("A", true);
             return QStringList{set->GetName()};
         },
         {"A_2"}},
        {"registered set B renamed B with makeUnique",
         [](Naming& f) {
             DataSet* set = f.NewSet();
             set->SetName("B", false);
             set->SetName("B", true);
             return QStringList{set->GetName()};
         },
         {"B_1"}},
        {"empty column name beside two columns, one of them col3",
         [](Naming& f) {
             DataSet* set = f.NewSet();
             set->AddColumn(NewColumn("col3"));
             set->AddColumn(NewColumn("x"));
             set->AddColumn(NewColumn(""));
             return ColumnNames(set);
         },
         {"col3", "x", "col3"}},
        {"two columns T added beside T",
         [](Naming& f) {
             DataSet* set = f.NewSet();
             for (int i = 0; i < 3; ++i) {
                 set->AddColumn(NewColumn("T"));
             }
             return ColumnNames(set);
         },
         {"T", "T_1", "T_2"}},
        {"line plot whose y name is X; another plot's y column renamed to X",
         [](Naming& f) {
             VPlotData* plot = f.NewPlot("X");
             VPlotData* other = f.NewPlot("T");
             other->SetDataName("X");
             return QStringList{plot->GetLegendText(), other->GetLegendText()};
         },
         {"X_1", "X_1"}},
        {"three plots named a added to one graph", [](Naming& f) { return f.AddedPlotNames({"a", "a", "a"}); },
         {"a", "a_1", "a_2"}},
        {"plots from another graph added to a layer, the second with its extra flag cleared",
         [](Naming& f) {
             QStringList names;
             for (bool unique : {true, false, true}) {
                 VPlotData* plot = f.NewForeignPlot("b");
                 plot->SetExtraFlag(unique);
                 f.AddLine(plot);
                 names.append(plot->GetName());
             }
             return names;
         },
         {"b", "b", "b_1"}},
        {"plot named curve added beside curve and curve_1",
         [](Naming& f) { return f.AddedPlotNames({"curve", "curve_1", "curve"}).mid(2); }, {"curve_2"}},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.situation);
        EXPECT_EQ(c.names(*this), c.expected);
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
}

}  // namespace
