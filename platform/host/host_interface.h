#pragma once

// Everything the host's device-interface library offers a driver, in one header.

// The host model: objects, texts, errors, the plotter definition and its components.
#include "platform/host/ht_api.h"
#include "platform/host/ht_caps_loader.h"
#include "platform/host/ht_caps_name_list.h"
#include "platform/host/ht_class_factory.h"
#include "platform/host/ht_custom_data.h"
#include "platform/host/ht_custom_items.h"
#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_exception.h"
#include "platform/host/ht_init_term.h"
#include "platform/host/ht_io_components.h"
#include "platform/host/ht_language.h"
#include "platform/host/ht_media.h"
#include "platform/host/ht_media_components.h"
#include "platform/host/ht_meta_capabilities.h"
#include "platform/host/ht_named_object.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_pen_components.h"
#include "platform/host/ht_plotter_capabilities.h"
#include "platform/host/ht_plotter_configuration.h"
#include "platform/host/ht_plotter_definition.h"
#include "platform/host/ht_raster_components.h"
#include "platform/host/ht_res_color_mem.h"
#include "platform/host/ht_shoebox.h"
#include "platform/host/ht_smart_pointer.h"
#include "platform/host/ht_string.h"
#include "platform/host/ht_validators.h"
#include "platform/host/pm_object.h"

// ---- device side (output channel, palette, renderer, device bases): added by host-device ----
#include "platform/host/ht_device_data.h"
#include "platform/host/ht_geometry.h"
#include "platform/host/ht_option_table.h"
#include "platform/host/ht_palette.h"
#include "platform/host/ht_plotter_io.h"
#include "platform/host/ht_plotter_options.h"
#include "platform/host/ht_renderer_data.h"
#include "platform/host/ht_renderer_options.h"
// ---- end of device side ----
