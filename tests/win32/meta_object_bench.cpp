// A control's meta object is made from its whole type library once per
// class: the cost should about double with the number of members. A further
// client of the class only looks it up and connects its sinks.

#include "tests/win32/recording_control.h"

#include "win32/ax_client_object.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace didevod::test;

// A quarter each of accessor pairs, methods of three parameters (one
// optional), variables and events.
QList<ControlMember> members(int count)
{
    QList<ControlMember> made;
    for (int index = 0; made.size() < count; ++index) {
        const QString name = QStringLiteral("Member%1").arg(index);
        const DISPID id = 1000 + index;
        switch (index % 4) {
        case 0:
            made.append({name, id, MemberKind::Get, {VT_R8}});
            made.append({name, id, MemberKind::Put, {VT_R8}});
            break;
        case 1: made.append({name, id, MemberKind::Method, {VT_I4, VT_BSTR, VT_R8}, S_OK, VT_I4, {}, 1}); break;
        case 2: made.append({name, id, MemberKind::Variable, {VARTYPE(VT_ARRAY | VT_VARIANT)}}); break;
        default: made.append({name, id, MemberKind::Event, {VT_I4, VT_R8}}); break;
        }
    }
    return made;
}

std::unique_ptr<AxClientObject> clientOfStandIn()
{
    auto client = std::make_unique<AxClientObject>();
    client->setControl(StandInRegistration::classId().toString());
    return client;
}

// Times asking a new client of the stand-in for its meta object.
void timeMetaObjectOfNewClients(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto client = clientOfStandIn();
        state.ResumeTiming();
        benchmark::DoNotOptimize(client->metaObject());
        state.PauseTiming();
        client.reset();
        state.ResumeTiming();
    }
}

// Each client is the only one, so the cache is empty when it asks.
void GenerateMetaObject(benchmark::State& state)
{
    StandInRegistration standIn(members(int(state.range(0))));
    timeMetaObjectOfNewClients(state);
}

// A first client keeps the class's meta object in the cache.
void TakeCachedMetaObject(benchmark::State& state)
{
    StandInRegistration standIn(members(int(state.range(0))));
    auto first = clientOfStandIn();
    first->metaObject();
    timeMetaObjectOfNewClients(state);
}

BENCHMARK(GenerateMetaObject)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(TakeCachedMetaObject)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
