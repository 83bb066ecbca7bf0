// The driver module: the driver's code comes in whole from the driver library; its entry
// points are the classes and functions marked for export there.
