"""Folds the reports of the Windows test run into one JUnit file.

    python3 merge_reports.py <ctest junit> <reports folder> <output>

ctest knows one result per program; each program's own report (GoogleTest's,
or the Wine script's) knows its cases. A program with a report counts by its
cases; a program that failed without a failing case in its report (a crash,
a time-out) also counts as one failure, so that nothing that broke is lost.
"""
import os
import sys
import xml.etree.ElementTree as ET


def main(ctest_report, folder, output):
    cases = []
    for test in ET.parse(ctest_report).getroot().iter("testcase"):
        name = test.get("name")
        ctest_failed = test.find("failure") is not None or test.get("status") == "fail"
        own = os.path.join(folder, name + ".xml")
        own_cases = list(ET.parse(own).getroot().iter("testcase")) if os.path.exists(own) else []
        for case in own_cases:
            case.set("classname", f"{name}.{case.get('classname', '')}")
        cases.extend(own_cases)
        own_failed = any(case.find("failure") is not None or case.find("error") is not None for case in own_cases)
        if not own_cases or (ctest_failed and not own_failed):
            cases.append(test)
    suite = ET.Element("testsuite", name="windows", tests=str(len(cases)))
    suite.extend(cases)
    root = ET.Element("testsuites")
    root.append(suite)
    ET.ElementTree(root).write(output, encoding="UTF-8", xml_declaration=True)
    failed = sum(1 for case in cases if case.find("failure") is not None or case.find("error") is not None)
    print(f"windows: {len(cases) - failed} passed, {failed} failed")


if __name__ == "__main__":
    main(*sys.argv[1:4])
