#pragma once

// What every benchmark program shares: one store for the whole run, filled
// once, and a main that gives Qt its application object.

#include "TestStore.h"
#include "uDM.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// Where the program's one store lives: RunBenchmarks closes it before the
// application object goes, while Qt's SQL module is still there.
inline std::unique_ptr<TTestStore>& BenchStoreSlot()
{
    static std::unique_ptr<TTestStore> store;
    return store;
}

// The program's one store, made on first use.
inline TTestStore& BenchStore()
{
    std::unique_ptr<TTestStore>& store = BenchStoreSlot();
    if (!store)
        store = std::make_unique<TTestStore>();
    return *store;
}

// Fills the program's store the first time it is called, in one
// transaction; later calls find it filled.
inline void FillStoreOnce(const std::function<void()>& fill)
{
    static bool filled = false;
    BenchStore();
    if (filled)
        return;
    filled = true;
    TTransaction tx;
    fill();
    tx.Commit();
}

// Runs the benchmarks the command line names.
inline int RunBenchmarks(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchStoreSlot().reset();
    return 0;
}
