// The forum's article tree: RebuildTree over 20,000 cached headers whose references form
// chains up to depth 10 (target under 50 ms on one core), and the merge of one fetched chunk
// of 11 headers into a group of 20,000 with its tree nodes (target under 1 ms).
#include <benchmark/benchmark.h>

#include "shell/news/news_service.h"
#include "shell/news/news_thread_tree.h"

#include <QCoreApplication>

namespace
{
constexpr int kHeaders = 20000;
constexpr int kDepth = 10;

void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench_news_threading";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// Header i answers header i-1 within runs of kDepth, so each run is one chain.
void FillGroup(tNewsGroup &g, int count, int firstNumber)
{
    for (int i = 0; i < count; ++i) {
        const int n = firstNumber + i;
        tArticleHeader &h = g.ArticleHeaders.Add();
        h.Index = n;
        h.MessageID = QStringLiteral("m%1@bench").arg(n);
        h.Subject = QStringLiteral("Subject %1").arg(n);
        QString refs;
        const int depth = n % kDepth;
        for (int d = depth; d > 0; --d)
            refs += QStringLiteral("<m%1@bench> ").arg(n - d);
        h.References = refs.trimmed();
    }
}

void BM_RebuildTree(benchmark::State &state)
{
    EnsureApplication();
    tEZNews model;
    model.AddHost(QStringLiteral("news.bench.invalid"), true);
    model.SetCurrentGroup(QStringLiteral("cq.bench"));
    FillGroup(*model.CurrentGroup(), kHeaders, 0);
    TNewsService service;
    TNewsThreadTree tree;
    service.Bind(&model);
    service.AttachTree(&tree);
    for (auto _ : state)
        service.RebuildTree();
    benchmark::DoNotOptimize(tree.rowCount());
    state.counters["headers/s"] = benchmark::Counter(double(kHeaders) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RebuildTree)->Unit(benchmark::kMillisecond);

void BM_MergeChunk(benchmark::State &state)
{
    EnsureApplication();
    tEZNews model;
    model.AddHost(QStringLiteral("news.bench.invalid"), true);
    model.SetCurrentGroup(QStringLiteral("cq.bench"));
    tNewsGroup &g = *model.CurrentGroup();
    FillGroup(g, kHeaders, 0);
    TNewsService service;
    TNewsThreadTree tree;
    service.Bind(&model);
    service.AttachTree(&tree);
    tNewsGroup chunk;
    int next = kHeaders;
    for (auto _ : state) {
        state.PauseTiming();
        chunk.ArticleHeaders.Clear();
        FillGroup(chunk, 11, next);
        next += 11;
        state.ResumeTiming();
        const int first = g.ArticleHeaders.Count();
        g.MergeHeaders(chunk.ArticleHeaders);
        service.RebuildTree(first, g.ArticleHeaders.Count() - 1, false);
    }
    benchmark::DoNotOptimize(tree.rowCount());
}
BENCHMARK(BM_MergeChunk)->Unit(benchmark::kMicrosecond);
} // namespace
