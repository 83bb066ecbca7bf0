// The language resource module holds no code: its texts and dialogs travel in its resource
// section, and the driver only loads it to read them.
