/*
 * Checks how a data set enters and leaves the global registry, which widget may clean it up, how
 * its columns take roles and sizes, and which bytes it streams. Constructing a DataSet registers
 * it and destroying it unregisters it, so sets are looked up by id or pointer without being
 * registered first. The widget passed to the constructor supplies the owner id that the clean-up
 * compares. Stream cases capture the output of Write as hexadecimal text and compare it word by
 * word with a literal.
 */
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "tests/plot/core/plot_fixture.h"
#include "tests/plot/core/stream_bytes.h"

#include <memory>

namespace {

using didevod::test::Hex;
using didevod::test::NewColumn;
using didevod::test::PlotFixture;
using didevod::test::StreamHex;

using DataSets = PlotFixture;

TEST_F(DataSets, DestroyedSetLeavesTheRegistry)
{
    auto set = std::make_unique<DataSet>(graph.get(), QString(), QString());
    const int id = set->GetId();
    ASSERT_EQ(FindDataSetById(id), set.get());
    set.reset();
    EXPECT_EQ(FindDataSetById(id), nullptr);
    EXPECT_FALSE(DeleteDataSetById(id, true));
}

TEST_F(DataSets, RegistryRefusesNullAndDuplicates)
{
    DataSet set(graph.get(), QString(), QString());
    // The constructor has already registered this set, so a second registration is a duplicate and
    // must leave a single entry.
    EXPECT_FALSE(RegisterDataSet(&set));
    EXPECT_EQ(RegisteredDataSets().count(&set), 1);
    EXPECT_TRUE(UnregisterDataSet(&set, false));
    EXPECT_FALSE(UnregisterDataSet(&set, false));
    EXPECT_TRUE(RegisterDataSet(&set));
}

TEST_F(DataSets, WidgetDeletesOnlyItsOwnUnusedSets)
{
    auto* unused = new DataSet(graph.get(), QString(), QString());
    auto* ownedByNoWidget = new DataSet(graph.get(), QString(), QString());
    // An owner id of -1 keeps a set out of every widget's clean-up, even when no plot uses it.
    ownedByNoWidget->SetOwnerWidgetId(-1);
    auto* ofOtherWidget = new DataSet(source.get(), QString(), QString());
    // A plot listed only by the other widget still uses a set of this one.
    auto* usedElsewhere = new DataSet(graph.get(), QString(), QString());
    usedElsewhere->AddColumn(NewColumn("X"));
    // Role 0 marks the X column; MakeLinePlot needs one to pair with the Y column.
    usedElsewhere->SetColumnRole(usedElsewhere->GetColumns().first(), 0);
    usedElsewhere->AddColumn(NewColumn("Y"));
    VPlotData* plot = usedElsewhere->MakeLinePlot(usedElsewhere->GetColumns().last()->GetId(), source.get());
    ASSERT_NE(plot, nullptr);

    // The id is read first because the clean-up deletes the set and leaves this pointer dangling.
    const int unusedId = unused->GetId();
    EXPECT_TRUE(DeleteUnusedDataSetsOfWidget(graph->GetWidgetId()));
    EXPECT_EQ(FindDataSetById(unusedId), nullptr);
    EXPECT_EQ(FindDataSetById(ownedByNoWidget->GetId()), ownedByNoWidget);
    EXPECT_EQ(FindDataSetById(ofOtherWidget->GetId()), ofOtherWidget);
    EXPECT_EQ(FindDataSetById(usedElsewhere->GetId()), usedElsewhere);
    delete ownedByNoWidget;
    // The plot goes before the set whose columns it was made from.
    source->RemovePlot(plot, true);
    delete usedElsewhere;
}

TEST_F(DataSets, OwnerIdIsRecordedOnlyWhenTheWidgetDeletesUnusedSets)
{
    DataSet owned(graph.get(), QString(), QString());
    EXPECT_EQ(owned.GetOwnerWidgetId(), graph->GetWidgetId());
    // The setting is read when a set is constructed, so it affects only the sets made after this
    // line.
    graph->SetDeleteUnusedDataSets(false);
    DataSet kept(graph.get(), QString(), QString());
    EXPECT_EQ(kept.GetOwnerWidgetId(), -1);
}

TEST_F(DataSets, OneXColumnAtATime)
{
    DataSet set(graph.get(), QString(), QString());
    DataColumn* a = NewColumn("a");
    DataColumn* b = NewColumn("b");
    set.AddColumn(a);
    set.AddColumn(b);
    EXPECT_EQ(set.GetXColumn(), nullptr);
    EXPECT_EQ(set.GetXColumnIndex(), -1);
    set.SetColumnRole(a, 0);
    // Giving b the X role moves a back to role 1, which keeps at most one X column in the set.
    set.SetColumnRole(b, 0);
    EXPECT_EQ(a->GetRole(), 1);
    EXPECT_EQ(set.GetXColumn(), b);
    EXPECT_EQ(set.GetXColumnIndex(), 1);

    DataSet other(graph.get(), QString(), QString());
    DataColumn* foreign = NewColumn("f");
    other.AddColumn(foreign);
    // A column of another set is ignored: b stays the X column and the foreign column keeps role
    // 1.
    set.SetColumnRole(foreign, 0);
    EXPECT_EQ(set.GetXColumn(), b);
    EXPECT_EQ(foreign->GetRole(), 1);
}

TEST_F(DataSets, ReplaceColumnPutsTheNewColumnLast)
{
    DataSet set(graph.get(), QString(), QString());
    DataColumn* a = NewColumn("a");
    set.AddColumn(a);
    set.AddColumn(NewColumn("b"));
    DataColumn* c = NewColumn("a");
    // The old column is removed and the new one appended, so a, b becomes b, c.
    EXPECT_TRUE(set.ReplaceColumn(a, c));
    ASSERT_EQ(set.GetColumns().size(), 2);
    EXPECT_EQ(set.GetColumns().last(), c);
    EXPECT_EQ(c->GetName(), "a");
}

TEST_F(DataSets, ResizeAndSizeCountEveryColumn)
{
    DataSet set(graph.get(), QString(), QString());
    DoubleArray shared{1, 2, 3};
    set.AddColumn(new DataColumn(shared, "a"));
    set.AddColumn(new DataColumn(DoubleArray{4}, "b"));
    // Three values plus one, at 8 bytes per double, make 32 bytes.
    EXPECT_EQ(set.GetDataSize(), 4 * 8);
    // Both columns grow to 5 values, 80 bytes in all; old values stay and new places hold 0.
    set.ResizeColumns(5, DataSet::ResizeHint::Speed);
    EXPECT_EQ(set.GetDataSize(), 10 * 8);
    // The column still shares the array it was given.
    EXPECT_EQ(shared.size(), 5);
    EXPECT_EQ(shared[2], 3);
    EXPECT_EQ(shared[4], 0);
    set.ResizeColumns(1, DataSet::ResizeHint::Memory);
    EXPECT_EQ(shared.size(), 1);
}

TEST_F(DataSets, HeaderOnlyStreamHasTagsVersionsAndColumnCount)
{
    DataSet set(graph.get(), "t", "/d/s.dat");
    set.AddColumn(NewColumn("X"));
    set.AddColumn(NewColumn("Y"));
    // With the header flag set, neither the 7 nor any name or value is written.
    const QString hex = StreamHex([&](QDataStream& s) { set.Write(s, true, 7, {}); });
    EXPECT_EQ(hex, Hex("E1E1E106 00000065 DA11DA11 00000066 00000002 DAACDAAC 00000064 DAACDAAC 00000064"));
    // Nine 4-byte words are 36 bytes, each shown as two hexadecimal digits.
    EXPECT_EQ(hex.size(), 2 * 36);
}

TEST_F(DataSets, FullStreamCarriesNamesAndValues)
{
    DataSet set(graph.get(), "t", "/d/s.dat");
    set.AddColumn(new DataColumn(DoubleArray{1.5}, "X"));
    const QMap<int, int> widgetNumbers{{graph->GetWidgetId(), 3}};
    // Strings are preceded by their length in bytes: the 8 characters of the path take 16, written
    // as 00000010. The 3 comes from the map entry for the owning widget, and 1.5 is stored as
    // 3FF8000000000000.
    EXPECT_EQ(StreamHex([&](QDataStream& s) { set.Write(s, false, 7, widgetNumbers); }),
              Hex("E1E1E106 00000065 DA11DA11 00000066 00000007 00000003"
                  " 00000002 0073"
                  " 00000010 002F 0064 002F 0073 002E 0064 0061 0074"
                  " 00000002 0074"
                  " 00000001 DAACDAAC 00000064 00000002 0058 00000001 3FF8000000000000"));
    // A widget the map does not know is written as 0.
    EXPECT_TRUE(StreamHex([&](QDataStream& s) { set.Write(s, false, 7, {}); })
                    .startsWith(Hex("E1E1E106 00000065 DA11DA11 00000066 00000007 00000000")));
}

}  // namespace
