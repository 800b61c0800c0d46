// Copy Graph sends its data sets as lists: the cost of a list of doubles on
// its way to a variant array and back should grow linearly with its length.

#include "win32/variant.h"
#include "win32/variant_conversions.h"

#include <benchmark/benchmark.h>

namespace {

QVariantList doubles(qsizetype count)
{
    QVariantList list;
    list.reserve(count);
    for (qsizetype index = 0; index < count; ++index)
        list.append(0.5 * double(index));
    return list;
}

void ListToVariantArray(benchmark::State& state)
{
    const QVariantList list = doubles(state.range(0));
    for (auto _ : state) {
        VARIANT out;
        QVariantToVARIANT(list, out);
        benchmark::DoNotOptimize(out.parray);
        VariantClear(&out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void VariantArrayToList(benchmark::State& state)
{
    VARIANT array;
    QVariantToVARIANT(doubles(state.range(0)), array);
    for (auto _ : state) {
        const QVariant back = VARIANTToQVariant(array);
        benchmark::DoNotOptimize(back.constData());
    }
    VariantClear(&array);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(ListToVariantArray)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(VariantArrayToList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
