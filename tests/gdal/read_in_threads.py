# Reads every feature of the data files named on the command line with GDAL's
# Python bindings, each file in a thread of its own (all at once), and
# prints them one line per feature: the file's number, the FID, the
# identifiers, the coordinates and each value (Python's shortest exact form
# of the double) with its code, separated by "|". With GDAL_DRIVER_PATH set
# to the folder of ogr_VNT.so.
import sys
import threading

from osgeo import gdal, ogr

gdal.UseExceptions()
results = {}


def read(number, path):
    dataset = gdal.OpenEx(path, gdal.OF_VECTOR, allowed_drivers=["VNT"])
    layer = dataset.GetLayer(0)
    definition = layer.GetLayerDefn()
    lines = []
    for feature in layer:
        cells = [str(number), str(feature.GetFID())]
        for i in range(definition.GetFieldCount()):
            if definition.GetFieldDefn(i).GetType() == ogr.OFTReal:
                cells.append(repr(feature.GetFieldAsDouble(i)))
            else:
                cells.append(feature.GetFieldAsString(i))
        lines.append("|".join(cells))
    results[number] = lines


threads = [threading.Thread(target=read, args=(n, p)) for n, p in enumerate(sys.argv[1:])]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
for number in range(len(threads)):
    if number not in results:
        sys.exit("file %d was not read" % number)
    print("\n".join(results[number]))
