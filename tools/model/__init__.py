"""The pedal's networks: circuit simulation, training, export and report."""
