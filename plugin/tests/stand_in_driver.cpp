// A file that stands in for the driver module in the plotter definition's tests: the
// definition reads its name, its version record and the capabilities file beside it.
