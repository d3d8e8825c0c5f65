insert into tReference (intArtId, intDirId, dtLastSubmitted) values (?, ?, ?)
on conflict (intArtId, intDirId) do update set dtLastSubmitted = excluded.dtLastSubmitted
