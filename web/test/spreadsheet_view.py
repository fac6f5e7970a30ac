"""What LibreOffice shows of each spreadsheet file given: its first sheet's name, the rows and
columns it keeps frozen, and the widths of its first two columns (in 1/100 mm). A conversion has
no view to ask, so this opens each file in a hidden window of a headless soffice, over UNO
(Debian's python3-uno), and prints one JSON line per file.

    python3 spreadsheet_view.py PROFILE_FOLDER FILE...
"""
import json
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

profile, paths = sys.argv[1], sys.argv[2:]
pipe = f"songlist-view-{os.getpid()}"
office = subprocess.Popen(
    [os.environ.get("SOFFICE", "soffice"), f"-env:UserInstallation={uno.systemPathToFileUrl(profile)}",
     "--headless", "--norestore", f"--accept=pipe,name={pipe};urp;"],
    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    # soffice takes a moment to listen; a minute at most.
    for _ in range(600):
        try:
            context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
            break
        except NoConnectException:
            if office.poll() is not None:
                sys.exit(f"soffice ended with status {office.returncode}")
            time.sleep(0.1)
    else:
        sys.exit("soffice did not answer")
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    hidden = PropertyValue(Name="Hidden", Value=True)
    for path in paths:
        document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0, (hidden,))
        view = document.getCurrentController()
        sheet = document.Sheets.getByIndex(0)
        print(json.dumps({
            "name": sheet.Name,
            "frozen": view.hasFrozenPanes(),
            "frozenRows": view.getSplitRow(),
            "frozenColumns": view.getSplitColumn(),
            "widths": [sheet.Columns.getByIndex(column).Width for column in range(2)],
        }), flush=True)
        document.close(True)
    desktop.terminate()
finally:
    try:
        office.wait(timeout=30)
    except subprocess.TimeoutExpired:
        office.kill()
