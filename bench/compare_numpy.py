#!/usr/bin/python3
"""Times numpy doing the work of the data-parallel kernels' benchmarks, on the data those
benchmarks generated, and prints the ratio numpy time / our time for our one-thread and our
all-thread figure.

    compare_numpy.py RESULTS DATA

RESULTS holds the benchmarks' JSON output (bench_<name>.json), DATA what they wrote with
CQ_BENCH_DUMP set. numpy runs on one thread; only its matrix product can use more (through
the BLAS numpy was built against), so compensation is compared once with the BLAS on one
thread and once on all: the product alone, and the whole work (linear values by table, the
product, channels by the formula). A check column tells whether numpy's result equals ours.
"""

import json
import os
import statistics
import subprocess
import sys
import time

# The BLAS reads its thread count when it is loaded: the caller's settings are kept for the
# all-thread figure of the matrix product (measured in a child process), this process is
# pinned to one thread before numpy is imported.
BLAS_THREAD_VARIABLES = ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS", "BLIS_NUM_THREADS")
ALL_THREADS_ENVIRONMENT = dict(os.environ)
if os.environ.get("CQ_NUMPY_CHILD") is None:
    for name in BLAS_THREAD_VARIABLES:
        os.environ[name] = "1"

import numpy as np  # noqa: E402  (after the thread settings above)

REPEATS = 7


def timed(work, repeats=REPEATS):
    """The median wall time of work() in milliseconds, and its last result."""
    times = []
    result = None
    for _ in range(repeats):
        start = time.perf_counter()
        result = work()
        times.append((time.perf_counter() - start) * 1000.0)
    return statistics.median(times), result


def fastest(variants, repeats=REPEATS):
    """The fastest of several ways numpy can do the same work: (ms, result, name)."""
    best = None
    for name, work in variants:
        ms, result = timed(work, repeats)
        if best is None or ms < best[0]:
            best = (ms, result, name)
    return best


class Data:
    def __init__(self, folder):
        self.folder = folder

    def path(self, name):
        return os.path.join(self.folder, name)

    def has(self, name):
        return os.path.exists(self.path(name))

    def array(self, name, kind):
        types = {"u8": np.uint8, "u16": np.uint16, "i32": np.int32, "u64": np.uint64, "i64": np.int64,
                 "f64": np.float64}
        return np.fromfile(self.path(name + "." + kind), dtype=types[kind])

    def text(self, name):
        fields = {}
        with open(self.path(name + ".txt"), encoding="ascii") as f:
            for line in f:
                key, *values = line.split()
                fields[key] = [int(v) for v in values]
        return fields

    def membership(self, name, events):
        words = self.array(name, "u64")
        return np.unpackbits(words.view(np.uint8), bitorder="little")[:events].astype(bool)


class Results:
    """Our real times in milliseconds, by benchmark name and thread count (the median of the
    repetitions, when the benchmarks ran with --benchmark_repetitions)."""

    def __init__(self, folder):
        runs = {}
        self.all_threads = 1
        for entry in sorted(os.listdir(folder)):
            if not entry.endswith(".json"):
                continue
            with open(os.path.join(folder, entry), encoding="utf-8") as f:
                report = json.load(f)
            for b in report.get("benchmarks", []):
                if b.get("run_type") == "aggregate":
                    continue
                name = b["name"].replace("/real_time", "")
                base, _, threads = name.rpartition("/threads:")
                if not base:
                    continue
                scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
                runs.setdefault((base, int(threads)), []).append(b["real_time"] * scale)
                self.all_threads = max(self.all_threads, int(threads))
        self.times = {key: statistics.median(values) for key, values in runs.items()}

    def get(self, base, threads):
        return self.times.get((base, threads))


ROWS = []


def report(work, ours_name, results, numpy_ms, same, numpy_all_ms=None):
    ours_one = results.get(ours_name, 1)
    ours_all = results.get(ours_name, results.all_threads)
    ROWS.append((work, ours_one, ours_all, numpy_ms, numpy_all_ms if numpy_all_ms is not None else numpy_ms, same))


def load(data, results):
    """Reading a file as numpy users do: the whole file read, the data segment taken with
    frombuffer in the file's byte order, then astype to the same type in the machine's order.
    Ours is the whole load (keywords, values in columns, byte values)."""
    for name, kind, title in (("load_int16", ">u2", "16-bit"), ("load_float", ">f4", "float")):
        if not data.has(name + ".txt"):
            continue
        info = data.text(name)
        events, params, start = info["events"][0], info["params"][0], info["data"][0]
        path = data.path(name + ".fcs")

        def work():
            with open(path, "rb") as f:
                raw = f.read()
            values = np.frombuffer(raw, dtype=kind, count=events * params, offset=start)
            return values.astype(np.dtype(kind).newbyteorder("="))

        ms, values = timed(work)
        expected = np.frombuffer(open(path, "rb").read(), dtype=kind, count=events * params, offset=start)
        same = bool(np.array_equal(values, expected.astype(values.dtype), equal_nan=kind.endswith("f4")))
        report("load %s, %d x %d: read + frombuffer + astype" % (title, events, params),
               "BM_Load_%s" % ("Int16BigEndian" if title == "16-bit" else "Float32BigEndian"), results, ms, same)


def gating(data, results):
    if not data.has("gating.txt"):
        return
    info = data.text("gating")
    events = info["events"][0]
    raw = [data.array("gating_bytes%d" % p, "u8") for p in range(1, 5)]
    rasters = [data.array("gating_raster%d" % g, "u8").astype(bool) for g in range(1, 5)]
    gates = [info["gate%d" % g] for g in range(1, 5)]

    def cells(g):
        x, y = gates[g]
        return (raw[x - 1].astype(np.uint16) << 8) | raw[y - 1]

    def indexed(g):
        return rasters[g][cells(g)]

    def taken(g):
        return np.take(rasters[g], cells(g))

    def formula(member):  # "1 A (2 O 3) A N 4"
        return member(0) & (member(1) | member(2)) & ~member(3)

    ms, result, _ = fastest([("index", lambda: formula(indexed)), ("take", lambda: formula(taken))])
    report("gating \"1 A (2 O 3) A N 4\", %d events" % events, "BM_FormulaBulk", results, ms,
           int(result.sum()) == info["selected"][0])


def binning(data, results):
    if data.has("bin1d_values0.u16"):
        values = data.array("bin1d_values0", "u16")
        lut = data.array("bin1d_lut0", "u16")
        mask = data.membership("bin1d_membership", values.size)
        ours = data.array("bin1d_counts", "i64")
        def by_values():  # the histogram of the raw values, then its channels summed into bins
            raw = np.bincount(values[mask], minlength=lut.size)
            return np.bincount(lut[:raw.size], weights=raw, minlength=ours.size).astype(np.int64)

        ms, counts, _ = fastest([("lookup", lambda: np.bincount(lut[values[mask]], minlength=ours.size)),
                                 ("by values", by_values)])
        report("1D binning, 1024 log-rebinned to 256, %d events" % values.size, "BM_Kernel1D_Log", results, ms,
               np.array_equal(counts, ours))
    if data.has("bin2d_values0.u16"):
        x = data.array("bin2d_values0", "u16")
        y = data.array("bin2d_values1", "u16")
        lx = data.array("bin2d_lut0", "u16").astype(np.intp) * 256
        ly = data.array("bin2d_lut1", "u16").astype(np.intp)
        mask = data.membership("bin2d_membership", x.size)
        ours = data.array("bin2d_counts", "i64")
        side = 1024  # the parameters' range: the raw values fit a histogram of side x side cells
        cell_of = (lx[:side, None] + ly[None, :side]).ravel()

        def by_values():
            raw = np.bincount(x[mask].astype(np.intp) * side + y[mask], minlength=side * side)
            return np.bincount(cell_of, weights=raw, minlength=ours.size).astype(np.int64)

        ms, counts, _ = fastest([("lookup", lambda: np.bincount(lx[x[mask]] + ly[y[mask]], minlength=ours.size)),
                                 ("by values", by_values)])
        report("2D binning, 256 x 256, %d events" % x.size, "BM_Kernel2D", results, ms, np.array_equal(counts, ours))


def statistics_rows(data, results):
    if not data.has("stats.txt"):
        return
    info = data.text("stats")
    events = info["events"][0]
    low, high = info["marker"]
    v1 = data.array("stats_values1", "u16")
    v2 = data.array("stats_values2", "u16")
    b1 = data.array("stats_bytes1", "u8")
    b2 = data.array("stats_bytes2", "u8")
    mask = data.membership("stats_membership", events)
    raster = data.array("stats_raster", "u8").astype(bool)
    f = 10.0 ** (np.arange(1024) * 4 / 1024.0)
    channels = np.arange(low, high + 1, dtype=np.float64)

    def row1d():
        h = np.bincount(v1[mask], minlength=1024)[low:high + 1]
        n = h.sum()
        mean = (h * channels).sum() / n
        cv = np.sqrt((h * (channels - mean) ** 2).sum() / n) / mean
        running = np.cumsum(h)
        percentiles = np.searchsorted(running, np.ceil(n * np.array([0.05, 0.25, 0.5, 0.75, 0.95])))
        return n, mean, cv, (h * f[low:high + 1]).sum() / n, percentiles, h.argmax()

    ms, _ = timed(row1d)
    report("1D statistics row, %d events" % events, "BM_Stats1DRow", results, ms, None)

    def region():
        inside = mask & raster[(b1.astype(np.uint16) << 8) | b2]
        x = v1[inside]
        return inside.sum(), x.sum(), v2[inside].sum(), f[x].sum()

    ms, _ = timed(region)
    report("2D region statistics row, %d events" % events, "BM_RegionRow", results, ms, None)


def compensation_inputs(data, name):
    info = data.text(name)
    events, params = info["events"][0], info["params"][0]
    kind = "u16" if data.has(name + "_values1.u16") else "i32"
    values = [data.array(name + "_values%d" % p, kind) for p in range(1, params + 1)]
    ours = [data.array(name + "_ours%d" % p, kind) for p in range(1, params + 1)]
    factors = data.array(name + "_factors", "f64").reshape(params, params)
    kinds = [info["param%d" % p] for p in range(1, params + 1)]
    return events, values, ours, factors, kinds


def to_linear_tables(kinds):
    tables = []
    for bits, decades in kinds:
        top = 2.0 ** bits
        if decades == 0 or bits > 16:
            tables.append(None)
            continue
        v = top * 10.0 ** (np.arange(int(top)) * decades / top - decades)
        tables.append(np.where(v > top, top - 1, v))
    return tables


def to_channels(row, bits, decades):
    top = 2.0 ** bits
    if decades:
        low = (top - 1) / 10.0 ** decades
        row = ((top - 1) / decades) * np.log10(np.maximum(row, low) / low)
    row = np.nan_to_num(row, nan=0.0)
    return np.trunc(np.clip(row, 0, top - 1))


def matrix_product_ms(mixing, linear, repeats=REPEATS):
    return timed(lambda: mixing @ linear, repeats)[0]


def compensation(data, results):
    for case in ("log10bit_full_matrix", "lin18bit_full_matrix"):
        name = "comp_" + case
        if not data.has(name + ".txt"):
            continue
        events, values, ours, factors, kinds = compensation_inputs(data, name)
        params = len(values)
        tables = to_linear_tables(kinds)
        # comp = (I - F) @ linear, with the parameters as rows: what the set does in one product.
        mixing = np.eye(params) - factors
        targets = [t for t in range(params) if factors[t].any()]

        def linear_values():
            rows = [t[v] if t is not None else v.astype(np.float64) for t, v in zip(tables, values)]
            return np.stack(rows)

        def whole():
            comp = mixing @ linear_values()
            out = [v.copy() for v in values]
            for t in targets:
                out[t] = to_channels(comp[t], *kinds[t]).astype(values[t].dtype)
            return out

        linear = linear_values()
        product_ms = matrix_product_ms(mixing, linear)
        product_all_ms = matrix_product_all_threads(name)
        whole_ms, result = timed(whole, 3)
        same = np.mean([np.mean(result[p] == ours[p]) for p in range(params)])
        title = "compensation %s %dx%d, %d terms" % (case.split("_")[0], events, params, int((factors != 0).sum()))
        report(title + ": product only", "Compensate/" + case, results, product_ms, None, product_all_ms)
        report(title + ": whole", "Compensate/" + case, results, whole_ms, "%.4f%% equal" % (100 * same))


def matrix_product_all_threads(name):
    """The product timed in a child process whose BLAS may use every thread."""
    environment = dict(ALL_THREADS_ENVIRONMENT)
    environment["CQ_NUMPY_CHILD"] = name
    child = subprocess.run([sys.executable, os.path.abspath(__file__), "--product", name] + sys.argv[1:3],
                           env=environment, capture_output=True, text=True, check=False)
    try:
        return float(child.stdout.strip().splitlines()[-1])
    except (ValueError, IndexError):
        return None


def child_product(name, data):
    events, values, _, factors, kinds = compensation_inputs(data, name)
    tables = to_linear_tables(kinds)
    linear = np.stack([t[v] if t is not None else v.astype(np.float64) for t, v in zip(tables, values)])
    print(matrix_product_ms(np.eye(len(values)) - factors, linear))


def blas_name():
    """The BLAS library this process loaded (numpy's build information names only its link name)."""
    try:
        with open("/proc/self/maps", encoding="ascii", errors="replace") as maps:
            libraries = {line.split()[-1] for line in maps if "blas" in line.lower() and "/" in line}
        return ", ".join(sorted(os.path.basename(os.path.dirname(p)) + "/" + os.path.basename(p)
                                for p in libraries)) or "none loaded"
    except OSError:
        return "unknown"


def print_table(results):
    load = os.getloadavg()
    print("numpy %s (BLAS: %s); ours on 1 and %d threads; load average %.1f %.1f %.1f" %
          (np.__version__, blas_name(), results.all_threads, *load))
    print("ratio = numpy time / our time (above 1: we are faster)")
    header = "%-62s %9s %9s %9s %9s %8s %8s  %s" % ("work", "ours 1", "ours all", "numpy", "numpy all",
                                                  "ratio 1", "ratio all", "same result")
    print(header)
    print("-" * len(header))
    for work, one, every, numpy_ms, numpy_all_ms, same in ROWS:
        def ms(v):
            return "%7.2f ms" % v if v else "        -"

        def ratio(a, b):
            return "%8.2f" % (a / b) if a and b else "       -"

        check = "-" if same is None else same if isinstance(same, str) else ("yes" if same else "NO")
        print("%-62s %9s %9s %9s %9s %8s %8s  %s" % (work, ms(one), ms(every), ms(numpy_ms), ms(numpy_all_ms),
                                                     ratio(numpy_ms, one), ratio(numpy_all_ms, every), check))


def print_load_notes(results, folder):
    """The load's linearity in the parameter count and its memory, from our figures alone."""
    rows = []
    for threads in sorted({1, results.all_threads}):
        wide, narrow = results.get("BM_Load_Wide4000x1000", threads), results.get("BM_Load_Wide250x16000", threads)
        if wide and narrow:
            rows.append("load of 4,000 x 1,000 values / 250 x 16,000 on %d thread(s): %.2f / %.2f ms = %.1f (at most 15)"
                        % (threads, wide, narrow, wide / narrow))
        for layout in ("Int16BigEndian", "Float32BigEndian"):
            load, bound = results.get("BM_Load_" + layout, threads), results.get("BM_CopyBound_" + layout, threads)
            if load and bound:
                rows.append("load %s on %d thread(s): %.2f ms; a plain copy of its bytes into fresh memory: %.2f ms"
                            % (layout, threads, load, bound))
    memory = {}  # the highest peak of the repetitions, by benchmark
    for entry in sorted(os.listdir(folder)):
        if not entry.endswith(".json"):
            continue
        with open(os.path.join(folder, entry), encoding="utf-8") as f:
            for b in json.load(f).get("benchmarks", []):
                if b["name"].startswith("BM_LoadMemory_") and b.get("run_type") != "aggregate":
                    name = b["name"].replace("/real_time", "")
                    if name not in memory or b["peak_ratio"] > memory[name]["peak_ratio"]:
                        memory[name] = b
    for name, b in memory.items():
        rows.append("%s: holds %.1f MB, peak %.2f x that with the mapped file, %.2f x without (at most 1.1)"
                    % (name, b["held_MB"], b["peak_ratio"], b["peak_ratio_unmapped"]))
    if rows:
        print()
        for row in rows:
            print(row)


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "--product":
        child_product(sys.argv[2], Data(sys.argv[4]))
        return 0
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    results, data = Results(sys.argv[1]), Data(sys.argv[2])
    for part in (load, gating, binning, statistics_rows, compensation):
        part(data, results)
    print_table(results)
    print_load_notes(results, sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
