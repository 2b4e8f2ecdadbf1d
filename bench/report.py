#!/usr/bin/env python3
"""Prints the benchmark figures beside their floors and targets.

Usage: report.py BENCH_JSON WINDOW_START_TXT [NETSIM_JSONL...]

BENCH_JSON is Google Benchmark's JSON output with aggregates; each figure is the median of its
repetitions. WINDOW_START_TXT holds one line per separate start of the window: milliseconds from
main() to the window shown, the whole process's wall milliseconds, and peak resident megabytes.
Each NETSIM_JSONL holds the timed runs on the simulated network at one round trip, one JSON
object a line, as bench/netsim/run writes them; their medians are printed and written into
BENCH_JSON under "simulated_network", one entry per round trip, beside Google Benchmark's own
"benchmarks".
"""

import json
import statistics
import sys

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def read_medians(path):
    """Maps each benchmark's name to (reported ms, processor ms) of its median."""
    with open(path, encoding="utf-8") as f:
        runs = json.load(f)["benchmarks"]
    figures = {}
    for run in runs:
        if run.get("run_type") != "aggregate" or run.get("aggregate_name") != "median":
            continue
        name = run["run_name"]
        scale = UNIT_MS[run["time_unit"]]
        cpu = run["cpu_time"] * scale
        # Requests are timed by the clock, since the server works meanwhile; reading is timed by
        # the processor, which a machine shared with others disturbs less.
        by_clock = name.endswith("/real_time")
        if by_clock:
            name = name[: -len("/real_time")]
        figures[name] = (run["real_time"] * scale if by_clock else cpu, cpu)
    return figures


def read_starts(path):
    with open(path, encoding="utf-8") as f:
        return [tuple(float(v) for v in line.split()) for line in f if line.strip()]


# The search's target on the simulated network: the window's search, the first of a process
# included, within this factor of fresh connections with one shared name lookup.
NETSIM_TARGET = 1.05
# The window's event loop turns at least this often while a lookup waits on the network.
TURN_GAP_TARGET_MS = 50


def read_netsim(path):
    """The settings line and the runs by figure: {"window_search/http/first": [run, ...], ...}.

    The window's figures are split into the first lookup of each process and the later ones;
    bare libcurl's runs all follow an untimed one, so they are not split."""
    settings, runs = {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip():
                continue
            entry = json.loads(line)
            if "figure" not in entry:
                settings.update(entry)
                continue
            name = f"{entry['figure']}/{entry['scheme']}"
            if entry["figure"].startswith("window_"):
                name += "/first" if entry["run"] == 0 else "/later"
            runs.setdefault(name, []).append(entry)
    return settings, runs


def netsim_medians(runs):
    """Each figure's median milliseconds, median resolver queries and number of runs, and for
    the window the longest gap between two turns of its event loop in any run."""
    figures = {}
    for name, entries in sorted(runs.items()):
        figure = {
            "median_ms": statistics.median(r["ms"] for r in entries),
            "resolver_queries": statistics.median(sum(r["queries"].values()) for r in entries),
            "runs": len(entries),
        }
        gaps = [r["longest_turn_gap_ms"] for r in entries if "longest_turn_gap_ms" in r]
        if gaps:
            figure["longest_turn_gap_ms"] = max(gaps)
        figures[name] = figure
    return figures


def report_netsim(netsim_path):
    """Prints one round trip's figures and gives them as bench.json keeps them."""
    settings, runs = read_netsim(netsim_path)
    figures = netsim_medians(runs)
    print(f"\nSimulated network: {settings.get('round_trip_ms', '?')} ms round trip, the resolver "
          "one round trip away, medians (gap: the longest the window's event loop did not turn):")
    print(f"  {'':<44} {'ms':>9} {'floor':>9} {'limit':>9} {'/ limit':>8} {'queries':>8} "
          f"{'gap ms':>7}")
    targets = {}
    gaps = {}
    for what, label in (("search", "20-character search (21 GETs)"),
                        ("account", "account lookup (2 POSTs)")):
        for scheme in ("http", "https"):
            floor = figures.get(f"floor_{what}/{scheme}")
            limit = figures.get(f"limit_{what}/{scheme}")
            print(f"  {label}, {scheme}:")
            ratios = []
            for name, row in ((f"window_{what}/{scheme}/first", "the window, first of a process"),
                              (f"window_{what}/{scheme}/later", "the window, later ones"),
                              (f"floor_{what}/{scheme}", "floor: bare libcurl, fresh handles"),
                              (f"limit_{what}/{scheme}", "limit: fresh handles, one lookup")):
                fig = figures.get(name)
                if fig is None:
                    print(f"    {row:<42} (not measured)")
                    continue
                ratio = fig["median_ms"] / limit["median_ms"] if limit else None
                if name.startswith("window_") and ratio is not None:
                    ratios.append(ratio)
                gap = fig.get("longest_turn_gap_ms")
                if gap is not None:
                    gaps[f"{what}/{scheme}"] = max(gap, gaps.get(f"{what}/{scheme}", 0))
                print(f"    {row:<42} {fig['median_ms']:9.1f} "
                      f"{floor['median_ms'] if floor else float('nan'):9.1f} "
                      f"{limit['median_ms'] if limit else float('nan'):9.1f} "
                      f"{ratio if ratio is not None else float('nan'):7.2f}x "
                      f"{fig['resolver_queries']:8g} "
                      f"{gap if gap is not None else float('nan'):7.1f}")
            if what == "search":
                met = len(ratios) == 2 and max(ratios) <= NETSIM_TARGET
                targets[scheme] = {"worst_ratio_to_limit": max(ratios) if ratios else None,
                                   "met": met}
    for scheme, t in targets.items():
        worst = t["worst_ratio_to_limit"]
        shown = f"{worst:.2f}x" if worst is not None else "not measured"
        print(f"  {scheme}: the window's search <= {NETSIM_TARGET}x the limit, first search "
              f"included: {shown}, {'met' if t['met'] else 'NOT met'}")
    gap_met = bool(gaps) and max(gaps.values()) <= TURN_GAP_TARGET_MS
    if gaps:
        print(f"  the window's event loop turns at least every {TURN_GAP_TARGET_MS} ms while it "
              f"waits: longest gap {max(gaps.values()):.1f} ms, {'met' if gap_met else 'NOT met'}")
    return {**settings, "target_ratio_to_limit": NETSIM_TARGET, "search_targets": targets,
            "turn_gap_target_ms": TURN_GAP_TARGET_MS, "longest_turn_gaps_ms": gaps,
            "turn_gap_met": gap_met, "figures": figures}


def write_netsim(json_path, entries):
    """Beside Google Benchmark's figures in the same file, so that one file holds them all."""
    with open(json_path, encoding="utf-8") as f:
        merged = json.load(f)
    merged["simulated_network"] = entries
    with open(json_path, "w", encoding="utf-8") as f:
        json.dump(merged, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main(json_path, starts_path, *netsim_paths):
    ms = read_medians(json_path)
    label_width = 58
    shown = set()

    def fig(label, name):
        shown.add(name)
        if name not in ms:
            print(f"  {label:<{label_width}} (not measured)")
            return
        value, cpu = ms[name]
        print(f"  {label:<{label_width}} {value:10.3f} ms  (this thread busy {cpu:.3f} ms)")

    def ratio(label, a, b, target=None):
        if a not in ms or b not in ms or ms[b][0] == 0:
            print(f"  {label:<{label_width}} (not measured)")
            return
        r = ms[a][0] / ms[b][0]
        if target is None:
            print(f"  {label:<{label_width}} {r:8.2f}x")
        else:
            verdict = "met" if r <= target else "NOT met"
            print(f"  {label:<{label_width}} {r:8.2f}x  target <= {target:.1f}x: {verdict}")

    def under(label, value, limit, unit):
        verdict = "met" if value < limit else "NOT met"
        print(f"  {label:<{label_width}} {value:8.2f} {unit}  target < {limit} {unit}: {verdict}")

    print("\nFull search, 20 characters in guilds (21 requests), median:")
    fig("ours, http", "full_search/http")
    fig("ours, https, one-certificate bundle", "full_search/https_one_certificate")
    fig("ours, https, system-size bundle", "full_search/https_system_size")
    fig("floor, http", "search_floor/http")
    fig("floor, https, one-certificate bundle", "search_floor/https_one_certificate")
    fig("floor, https, system-size bundle", "search_floor/https_system_size")
    fig("floor asking compression, http", "search_floor/http_compressed")
    fig("floor asking compression, https, one-certificate bundle",
        "search_floor/https_one_certificate_compressed")
    fig("floor asking gzip only, http", "search_floor/http_gzip")

    print("\nRatios to the floor:")
    ratio("http: ours / floor", "full_search/http", "search_floor/http", 1.3)
    ratio("https: ours, system bundle / floor, one certificate",
          "full_search/https_system_size", "search_floor/https_one_certificate", 1.3)
    ratio("https: ours, one certificate / floor, one certificate",
          "full_search/https_one_certificate", "search_floor/https_one_certificate")
    ratio("http: ours / floor asking compression", "full_search/http",
          "search_floor/http_compressed")
    ratio("https: ours, system bundle / floor asking compression",
          "full_search/https_system_size", "search_floor/https_one_certificate_compressed")
    ratio("http: floor asking compression / floor", "search_floor/http_compressed",
          "search_floor/http")
    ratio("http: floor asking gzip only / floor", "search_floor/http_gzip", "search_floor/http")
    ratio("https floor: system bundle / one certificate", "search_floor/https_system_size",
          "search_floor/https_one_certificate")

    print("\nAccount listing, 15 characters (one POST over http), median:")
    fig("ours", "account_listing")
    fig("floor", "account_listing_floor/plain")
    fig("floor asking compression", "account_listing_floor/compressed")
    ratio("ours / floor", "account_listing", "account_listing_floor/plain")
    ratio("ours / floor asking compression", "account_listing", "account_listing_floor/compressed")

    print("\nReading without the network, median:")
    fig("search page alone, parsed and read", "read_search/page_alone")
    fig("search page and its 20 guild pages, parsed and read", "read_search/with_guild_pages")
    fig("search page parsed only", "parse_search_page")
    fig("one guild page, parsed and read", "read_guild_page")
    fig("search page decoded, UTF-8", "decode_search_page/utf8")
    fig("search page decoded, windows-949", "decode_search_page/windows_949")
    fig("1 MB windows-949 page decoded, ours", "decode_windows_949_ours")
    fig("1 MB windows-949 page decoded, glibc iconv", "decode_windows_949_iconv")
    ratio("1 MB windows-949 page: ours / glibc iconv", "decode_windows_949_ours",
          "decode_windows_949_iconv")
    fig("bundle loaded, one certificate", "load_bundle/one_certificate")
    fig("bundle loaded, system size", "load_bundle/system_size")
    if "read_search/page_alone" in ms:
        under("reading a 20-character page", ms["read_search/page_alone"][0], 1, "ms")

    others = sorted(set(ms) - shown)
    if others:
        print("\nOther figures, median:")
        for name in others:
            fig(name, name)

    starts = read_starts(starts_path)
    print(f"\nStart to window (offscreen), {len(starts)} separate processes:")
    if starts:
        start, wall, rss = (list(column) for column in zip(*starts))
        for label, values, unit, digits in (
                ("from main() to the window exposed, median", start, "ms", 2),
                ("whole process, exec to exit, median", wall, "ms", 2)):
            print(f"  {label:<{label_width}} {statistics.median(values):8.{digits}f} {unit} "
                  f"(first {values[0]:.{digits}f}, largest {max(values):.{digits}f})")
        print(f"  {'peak resident memory, median':<{label_width}} "
              f"{statistics.median(rss):8.1f} MB (largest {max(rss):.1f})")
        under("start to window, whole process, largest", max(wall), 300, "ms")
        under("peak memory, largest", max(rss), 80, "MB")
    if netsim_paths:
        write_netsim(json_path, [report_netsim(path) for path in netsim_paths])
    print(f"\nFigures: {json_path}")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
