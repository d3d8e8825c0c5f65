insert into tReference (dtLastSubmitted, intArtId, intDirId) values (?, ?, ?)
on conflict (intArtId, intDirId) do update set dtLastSubmitted = excluded.dtLastSubmitted
